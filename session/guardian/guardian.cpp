#include "guardian/guardian.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "base/event_loop.h"
#include "guardian/loop_clock.h"

namespace guardian {

namespace {

using std::chrono::milliseconds;

// How often a refused grab is asked for again.
constexpr milliseconds kGrabRetry{50};
// How often the display is opened again while another client has closed
// the guardian's connection to it.
constexpr milliseconds kConnectRetry{100};
std::string hex(unsigned long xid) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%lx", xid);
  return buffer;
}

}  // namespace

Guardian::Guardian(Options options, std::unique_ptr<XConnection> connection, base::Trace &trace)
    : options_(std::move(options)), connection_(std::move(connection)), trace_(trace) {}

void Guardian::move(Event event) { state_ = next_state(state_, event); }

bool Guardian::wants_grabs() const { return guardian_grabs(state_) && !(holder_ && holder_->holds()); }

void Guardian::take_grabs(const char *why) {
  if (holder_ && !holder_->alive()) {
    trace_.write("holder closed", {});
    holder_.reset();
  }
  if (!holder_) {
    holder_ = GrabHolder::open(options_.display);
    // A new connection may be given the ids of one that was closed.
    told_holder_ = None;
  }
  if (!holder_) {
    trace_.write("grab", {{"why", why}, {"error", "cannot open the display"}});
    next_retry_ = Clock::now() + kGrabRetry;
    return;
  }
  // The saver's connection may be closed only while its copy is held here:
  // then its grabs pass to the holder with no gap. Without the copy the
  // server has freed them already and the resource may name someone else.
  XID previous = saver_connection_ ? saver_resource_ : None;
  // A saver that is gone or going shows nothing worth keeping on top.
  if (!saver_runs(state_) || state_ == State::hung) saver_window_ = None;
  if (cover_) cover_->keep_beneath(saver_window_);
  const GrabState &state = holder_->take(previous);
  saver_connection_.reset();
  saver_resource_ = None;
  const bool retry = std::string_view(why) == "retry";
  const bool same_as_last_retry = retry && previous == None && told_retry_ && told_retry_->keyboard == state.keyboard &&
                                  told_retry_->pointer == state.pointer;
  if (!same_as_last_retry)
    trace_.write("grab", {{"why", why},
                          {"keyboard", grab_status_name(state.keyboard)},
                          {"pointer", grab_status_name(state.pointer)},
                          {"closed", previous != None ? hex(previous) : std::string("none")}});
  if (retry)
    told_retry_ = state;
  else
    told_retry_.reset();
  // A holder with one grab of the two stands in a saver's way as much as
  // one with both: the saver is told to close it either way.
  if (saver_.runs() && holder_->holds_any()) tell_holder();
  if (state.both()) {
    told_refused_ = false;
  } else {
    if (!told_refused_) trace_.write("cannot lock", {{"reason", "another client holds the grabs"}});
    told_refused_ = true;
    next_retry_ = Clock::now() + kGrabRetry;
  }
  if (cover_) cover_->restack();
}

void Guardian::tell_holder() {
  if (holder_->resource() == told_holder_) return;
  told_holder_ = holder_->resource();
  saver_.send({MessageKind::holder, told_holder_});
}

void Guardian::start_child() {
  if (!saver_.start()) {
    move(Event::start_failed);
    return;
  }
  move(Event::started);
  told_holder_ = None;
  if (holder_ && holder_->holds_any()) tell_holder();
}

void Guardian::on_message(Channel::Received &received) {
  const Message &m = received.message;
  switch (m.kind) {
    case MessageKind::beat:
      move(Event::heard);
      break;
    case MessageKind::window:
      move(Event::heard);
      saver_window_ = m.xid;
      trace_.write("window", {{"xid", hex(m.xid)}});
      if (state_ != State::unlocked && cover_) cover_->keep_beneath(saver_window_);
      break;
    case MessageKind::locked:
      if (state_ == State::unlocked) break;
      // The saver took the grabs over by closing the holder; one still open
      // and holding means the saver cannot hold them, whatever it says.
      if (holder_ && holder_->alive() && holder_->holds_any()) {
        move(Event::heard);
        trace_.write("locked", {{"refused", "the guardian holds the grabs"}});
        break;
      }
      move(Event::locked);
      holder_.reset();
      saver_resource_ = m.xid;
      saver_connection_ = std::move(received.fd);
      trace_.write(
          "locked",
          {{"pid", saver_.pid()}, {"xid", hex(m.xid)}, {"connection", saver_connection_ ? "held" : "not passed"}});
      if (saver_window_ != None && cover_) cover_->keep_beneath(saver_window_);
      break;
    case MessageKind::unlocked:
      move(Event::unlocked);
      holder_.reset();
      saver_connection_.reset();
      if (cover_) cover_->hide();
      trace_.write("unlocked", {{"pid", saver_.pid()}});
      break;
    case MessageKind::holder:
    case MessageKind::session_locked:
      // A compositor's lock is not this guardian's: on X the grabs are.
      move(Event::heard);
      trace_.write("message", {{"ignored", kind_name(m.kind)}});
      break;
  }
}

void Guardian::on_ended(const ChildEnd &end) {
  saver_window_ = None;
  move(Event::ended);
  if (state_ == State::done) {
    exit_code_ = end.exit_code();
    return;
  }
  if (!(holder_ && holder_->holds())) take_grabs("saver ended");
  saver_.restart_later();
}

void Guardian::on_hang() {
  move(Event::silent);
  saver_.trace_hung();
  // The grabs first, then the end: the hung saver's own connection is
  // closed inside the takeover, so no one else can step in between.
  take_grabs("saver hung");
  saver_.kill();
}

std::optional<Clock::time_point> Guardian::next_deadline() const {
  std::optional<Clock::time_point> at;
  auto earliest = [&](Clock::time_point t) { at = at ? std::min(*at, t) : t; };
  if (watched_for_silence(state_)) earliest(saver_.silence_deadline(state_));
  if (wants_grabs()) earliest(next_retry_);
  if (state_ == State::no_saver && saver_.restart_at() && connection_) earliest(*saver_.restart_at());
  if (connect_at_) earliest(*connect_at_);
  return at;
}

void Guardian::handle_deadlines() {
  auto now = Clock::now();
  if (watched_for_silence(state_) && now >= saver_.silence_deadline(state_)) on_hang();
  if (wants_grabs() && now >= next_retry_) take_grabs("retry");
  if (connect_at_ && now >= *connect_at_) connect_again();
  // A saver needs the display as much as the cover does.
  if (state_ == State::no_saver && saver_.restart_at() && now >= *saver_.restart_at() && connection_) start_child();
}

void Guardian::release_sleep_lock() {
  // xss-lock lets the machine sleep once the descriptor is closed, and it
  // must wake to a screen that shows nothing and gives no other client the
  // keys: so not before the cover is up and both grabs are held, by the
  // holder or by a saver that locked.
  if (!sleep_lock_.held() || state_ == State::unlocked || !cover_ || !cover_->shown()) return;
  if (state_ != State::saver_locked && !(holder_ && holder_->holds())) return;
  sleep_lock_.release();
}

void Guardian::drain_display() {
  Display *d = connection_->display();
  connection_->read();
  // Checking the order takes round trips, in which Xlib reads the events
  // that came meanwhile into its queue: they are answered here too, not
  // left for a poll that would not see them. A bounded number of rounds:
  // a client that floods the server cannot keep the guardian from its
  // saver; what is left is read straight after the poll.
  for (int round = 0; round < 16 && !connection_->broken(); ++round) {
    while (!connection_->broken() && XPending(d)) {
      XEvent event;
      XNextEvent(d, &event);
      if (state_ == State::unlocked) continue;
      // Any client may unmap or destroy another's window. The grabs, on the
      // root window, stay with whoever holds them; the saver shows its
      // window again (or a new one, which it names), and the cover stays
      // ready beneath it.
      cover_->handle(event);
    }
    if (connection_->broken()) break;
    cover_->settle();
    if (XQLength(d) == 0) break;
  }
}

void Guardian::put_cover_up() {
  cover_ = std::make_unique<Cover>(*connection_);
  cover_->show();
  trace_.write("cover", {{"screens", ScreenCount(connection_->display())}});
  // A live saver's window stays above the new cover; a hung or unlocked
  // one's is nothing to keep.
  const bool live = state_ == State::starting || state_ == State::answering || state_ == State::saver_locked;
  if (live && saver_window_ != None) cover_->keep_beneath(saver_window_);
}

void Guardian::lose_display() {
  // Any client may close another's connection (KillClient, as xkill
  // does): the cover goes with it, but the grabs are the saver's or the
  // holder's, on connections of their own. The saver keeps the screen
  // locked meanwhile, and the display is opened again at once.
  trace_.write("display lost", {});
  cover_.reset();
  connection_.reset();
  connect_at_ = Clock::now();
}

void Guardian::connect_again() {
  connect_at_.reset();
  if (state_ == State::unlocked) return;
  connection_ = XConnection::open(options_.display);
  if (connection_) {
    put_cover_up();
    return;
  }
  // No display and no saver on it: the session is over, with nothing left
  // to keep locked.
  if (state_ == State::no_saver) {
    move(Event::display_gone);
    return;
  }
  connect_at_ = Clock::now() + kConnectRetry;
}

int Guardian::run() {
  signal(SIGPIPE, SIG_IGN);
  if (const char *wayland = getenv("WAYLAND_DISPLAY"); wayland && *wayland) {
    // Through XWayland the grabs hold only against X clients.
    trace_.write("cannot lock", {{"reason", "a Wayland desktop"}});
    std::fprintf(stderr, "orvanta-guardian: on a Wayland desktop the screen cannot be locked\n");
  }
  put_cover_up();
  take_grabs("start");
  start_child();
  auto over = [this] { return state_ == State::done || state_ == State::session_over; };
  base::EventLoop loop(loop_now);
  while (!over()) {
    if (connection_) drain_display();
    if (connection_ && connection_->broken()) lose_display();
    if (holder_ && !holder_->alive()) {
      // A saver closed it to take the grabs over: its "locked" follows at
      // once, so the grabs are asked for again only if it does not come.
      trace_.write("holder closed", {});
      holder_.reset();
      next_retry_ = Clock::now() + kGrabRetry;
    }
    handle_deadlines();
    if (over()) break;
    if (connection_) XFlush(connection_->display());
    release_sleep_lock();

    // The main connection's events and the holder's end (when a saver
    // closes it) are read at the top of the next turn, before the deadlines
    // are looked after there; the saver's messages and its death are
    // answered as they come, in that order.
    if (connection_) loop.watch(connection_->fd(), POLLIN, {});
    if (holder_) loop.watch(holder_->fd(), POLLIN, {});
    saver_.watch(loop);
    wake_by(loop, next_deadline());
    // Events a round trip read into Xlib's queue wake no poll.
    if (connection_ && XQLength(connection_->display()) > 0) loop.wake_now();
    // A wait that fails is one more turn: nothing under the lock ends it.
    (void)loop.wait();
  }
  if (state_ == State::session_over) {
    trace_.write("exit", {{"error", "the display connection was lost"}});
    return 1;
  }
  trace_.write("exit", {{"code", exit_code_}});
  return exit_code_;
}

}  // namespace guardian
