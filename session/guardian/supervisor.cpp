#include "guardian/supervisor.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/event_loop.h"

namespace guardian {

namespace {

using std::chrono::milliseconds;

// The longest wait while a deadline runs, however far away it is.
constexpr milliseconds kLongestWait{60000};

// The loop's clock in whole milliseconds, a deadline rounded up to one, so
// that no wait ends before what it waits for.
uint64_t loop_now() {
  return static_cast<uint64_t>(std::chrono::floor<milliseconds>(Supervisor::Clock::now().time_since_epoch()).count());
}
uint64_t loop_moment(Supervisor::Clock::time_point at) {
  return static_cast<uint64_t>(std::chrono::ceil<milliseconds>(at.time_since_epoch()).count());
}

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

void Supervisor::start_child() {
  restart_at_.reset();
  auto pair = Channel::make_pair();
  if (!pair) {
    trace_.write("start", {{"error", "socketpair failed"}});
    restart_at_ = Clock::now() + kLongestPause;
    move(Event::start_failed);
    return;
  }
  auto child = ChildProcess::start(options_.command, pair->child.get());
  if (!child) {
    trace_.write("start", {{"error", child.error()}});
    restart_at_ = Clock::now() + kLongestPause;
    move(Event::start_failed);
    return;
  }
  channel_ = std::move(pair->guardian);
  child_.emplace(std::move(child.value()));
  last_heard_ = Clock::now();
  heard_ = told_garbage_ = false;
  move(Event::started);
  trace_.write("start", {{"pid", static_cast<long>(child_->pid())}});
}

void Supervisor::on_message(Channel::Received &received) {
  if (!child_) return;
  last_heard_ = Clock::now();
  heard_ = true;
  const Message &m = received.message;
  switch (m.kind) {
    case MessageKind::beat:
    case MessageKind::window:
      move(Event::heard);
      break;
    case MessageKind::session_locked:
      if (state_ == State::unlocked) break;
      move(Event::locked);
      trace_.write("locked", {{"pid", static_cast<long>(child_->pid())}, {"by", "compositor"}});
      break;
    case MessageKind::unlocked:
      move(Event::unlocked);
      trace_.write("unlocked", {{"pid", static_cast<long>(child_->pid())}});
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

void Supervisor::read_channel() {
  // A bounded number a turn: a saver that floods the socket cannot keep
  // the guardian from seeing its death or its silence.
  for (int i = 0; i < 64 && channel_.valid(); ++i) {
    auto received = channel_.receive();
    switch (received.state) {
      case Channel::Received::State::nothing:
        return;
      case Channel::Received::State::closed:
        channel_.close();
        return;
      case Channel::Received::State::garbage:
        if (!told_garbage_) trace_.write("message", {{"ignored", "not a message"}});
        told_garbage_ = true;
        break;
      case Channel::Received::State::message:
        on_message(received);
        break;
    }
  }
}

void Supervisor::on_child_ended() {
  auto end = child_->reap();
  if (!end) return;
  // What it said before it ended counts: "unlocked" above all.
  read_channel();
  long pid = child_->pid();
  if (end->signal)
    trace_.write("ended", {{"pid", pid}, {"signal", end->signal}});
  else
    trace_.write("ended", {{"pid", pid}, {"code", end->code}});
  const bool answered = heard_;
  child_.reset();
  channel_.close();
  move(Event::ended);
  if (state_ == State::done) {
    exit_code_ = end->signal ? 128 + end->signal : end->code;
    return;
  }
  // The compositor keeps the session locked and shows none of the
  // desktop until the next saver locks it again.
  restart_delay_ = restart_pause(restart_delay_, answered);
  restart_at_ = Clock::now() + restart_delay_;
}

void Supervisor::on_hang() {
  move(Event::silent);
  auto silent = std::chrono::duration_cast<milliseconds>(Clock::now() - last_heard_).count();
  trace_.write("hung", {{"pid", static_cast<long>(child_->pid())}, {"silent", static_cast<long>(silent)}});
  // Nothing to take over first: the lock is the compositor's.
  child_->kill();
}

void Supervisor::restart_due() {
  // A compositor whose socket is gone has ended the session: no saver can
  // reach it, and nothing is left to keep locked.
  if (!compositor_socket_.empty() && compositor_gone(compositor_socket_)) {
    trace_.write("compositor gone", {{"socket", compositor_socket_}});
    restart_at_.reset();
    move(Event::display_gone);
    return;
  }
  start_child();
}

void Supervisor::release_sleep_lock() {
  // The machine may sleep once the compositor has said the session is
  // locked, and not before: it must wake to the lock, not the desktop.
  if (!sleep_lock_.waiting() || state_ != State::saver_locked) return;
  sleep_lock_.covered([this](int fd) { trace_.write("sleep lock released", {{"fd", fd}}); });
}

Supervisor::Clock::time_point Supervisor::silence_deadline() const {
  return last_heard_ + milliseconds(state_ == State::starting ? options_.start_grace_ms : options_.hang_after_ms);
}

std::optional<Supervisor::Clock::time_point> Supervisor::next_deadline() const {
  std::optional<Clock::time_point> at;
  if (watched_for_silence(state_)) at = silence_deadline();
  if (state_ == State::no_saver && restart_at_) at = at ? std::min(*at, *restart_at_) : *restart_at_;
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
    if (watched_for_silence(state_) && now >= silence_deadline()) on_hang();
    if (state_ == State::no_saver && restart_at_ && now >= *restart_at_) restart_due();
    if (over()) break;
    release_sleep_lock();

    if (channel_.valid()) loop.watch(channel_.fd(), POLLIN, [this] { read_channel(); });
    if (child_)
      loop.watch(child_->pidfd(), POLLIN, [this] {
        if (child_) on_child_ended();
      });
    if (auto at = next_deadline())
      loop.wake_at(std::min(loop_moment(*at), loop_now() + static_cast<uint64_t>(kLongestWait.count())));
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
