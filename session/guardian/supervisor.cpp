#include "guardian/supervisor.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "base/event_loop.h"
#include "guardian/loop_clock.h"

namespace guardian {

namespace {

// Whether nothing answers at the compositor's socket: the file is gone, or
// it is left behind by a compositor that died without removing it. A
// socket that answers, or that cannot be asked (a path too long, no
// descriptor to ask with), counts as there.
bool compositor_gone(const std::string &path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return false;
  path.copy(address.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const int answered = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
  const int error = errno;
  ::close(fd);
  return answered != 0 && (error == ENOENT || error == ECONNREFUSED);
}

}  // namespace

std::string Supervisor::compositor_socket_from_environment() {
  const char *name = std::getenv("WAYLAND_DISPLAY");
  if (!name || !*name) return {};
  if (*name == '/') return name;
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return {};
  return std::string(runtime) + "/" + name;
}

Supervisor::Supervisor(Options options, std::string compositor_socket, base::Trace &trace)
    : options_(std::move(options)), compositor_socket_(std::move(compositor_socket)), trace_(trace) {}

void Supervisor::move(Event event) { state_ = next_state(state_, event); }

void Supervisor::start_child() { move(saver_.start() ? Event::started : Event::start_failed); }

void Supervisor::on_message(Channel::Received &received) {
  const Message &m = received.message;
  switch (m.kind) {
    case MessageKind::beat:
    case MessageKind::window:
      move(Event::heard);
      break;
    case MessageKind::session_locked:
      if (state_ == State::unlocked) break;
      move(Event::locked);
      trace_.write("locked", {{"pid", saver_.pid()}, {"by", "compositor"}});
      break;
    case MessageKind::unlocked:
      move(Event::unlocked);
      trace_.write("unlocked", {{"pid", saver_.pid()}});
      break;
    case MessageKind::locked:
    case MessageKind::holder:
      // X grabs lock nothing where the compositor holds the lock; a
      // connection handed with them is closed with the message.
      move(Event::heard);
      trace_.write("message", {{"ignored", kind_name(m.kind)}});
      break;
  }
}

void Supervisor::on_ended(const ChildEnd &end) {
  move(Event::ended);
  if (state_ == State::done) {
    exit_code_ = end.exit_code();
    return;
  }
  // The compositor keeps the session locked and shows none of the
  // desktop until the next saver locks it again.
  saver_.restart_later();
}

void Supervisor::on_hang() {
  move(Event::silent);
  saver_.trace_hung();
  // Nothing to take over first: the lock is the compositor's.
  saver_.kill();
}

void Supervisor::restart_due() {
  // A compositor whose socket is gone has ended the session: no saver can
  // reach it, and nothing is left to keep locked.
  if (!compositor_socket_.empty() && compositor_gone(compositor_socket_)) {
    trace_.write("compositor gone", {{"socket", compositor_socket_}});
    saver_.cancel_restart();
    move(Event::display_gone);
    return;
  }
  start_child();
}

void Supervisor::release_sleep_lock() {
  // The machine may sleep once the compositor has said the session is
  // locked, and not before: it must wake to the lock, not the desktop.
  if (!sleep_lock_.held() || state_ != State::saver_locked) return;
  sleep_lock_.release();
}

std::optional<Clock::time_point> Supervisor::next_deadline() const {
  std::optional<Clock::time_point> at;
  if (watched_for_silence(state_)) at = saver_.silence_deadline(state_);
  if (const auto restart = saver_.restart_at(); state_ == State::no_saver && restart)
    at = at ? std::min(*at, *restart) : *restart;
  return at;
}

int Supervisor::run() {
  signal(SIGPIPE, SIG_IGN);
  trace_.write("supervise", {{"lock", "compositor"}, {"socket", compositor_socket_}});
  start_child();
  auto over = [this] { return state_ == State::done || state_ == State::session_over; };
  base::EventLoop loop(loop_now);
  while (!over()) {
    const auto now = Clock::now();
    if (watched_for_silence(state_) && now >= saver_.silence_deadline(state_)) on_hang();
    if (state_ == State::no_saver && saver_.restart_at() && now >= *saver_.restart_at()) restart_due();
    if (over()) break;
    release_sleep_lock();

    saver_.watch(loop);
    wake_by(loop, next_deadline());
    // A wait that fails is one more turn: nothing under the lock ends it.
    (void)loop.wait();
  }
  if (state_ == State::session_over) {
    trace_.write("exit", {{"error", "the compositor is gone"}});
    return 1;
  }
  trace_.write("exit", {{"code", exit_code_}});
  return exit_code_;
}

}  // namespace guardian
