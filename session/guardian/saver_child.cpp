#include "guardian/saver_child.h"

#include <poll.h>

#include <utility>

namespace guardian {

namespace {

// A bounded number a turn: a saver that floods the socket cannot keep the
// guardian from seeing its death or its silence.
constexpr int kMessagesPerTurn = 64;

}  // namespace

SaverChild::SaverChild(const Options &options, base::Trace &trace, Listener &listener)
    : options_(options), trace_(trace), listener_(listener) {}

bool SaverChild::start() {
  restart_at_.reset();
  auto pair = Channel::make_pair();
  if (!pair) {
    trace_.write("start", {{"error", "socketpair failed"}});
    restart_at_ = Clock::now() + kLongestPause;
    return false;
  }
  auto child = ChildProcess::start(options_.command, pair->child.get());
  if (!child) {
    trace_.write("start", {{"error", child.error()}});
    restart_at_ = Clock::now() + kLongestPause;
    return false;
  }
  channel_ = std::move(pair->guardian);
  child_.emplace(std::move(child.value()));
  last_heard_ = Clock::now();
  heard_ = told_garbage_ = false;
  trace_.write("start", {{"pid", pid()}});
  return true;
}

void SaverChild::send(const Message &message) { (void)channel_.send(message); }

Clock::time_point SaverChild::silence_deadline(State state) const {
  return last_heard_ +
         std::chrono::milliseconds(state == State::starting ? options_.start_grace_ms : options_.hang_after_ms);
}

void SaverChild::trace_hung() const {
  auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_heard_).count();
  trace_.write("hung", {{"pid", pid()}, {"silent", static_cast<long>(silent)}});
}

void SaverChild::restart_later() {
  restart_delay_ = restart_pause(restart_delay_, heard_);
  restart_at_ = Clock::now() + restart_delay_;
}

void SaverChild::watch(base::EventLoop &loop) {
  if (channel_.valid()) loop.watch(channel_.fd(), POLLIN, [this] { read_channel(); });
  if (child_)
    loop.watch(child_->pidfd(), POLLIN, [this] {
      if (child_) on_pidfd();
    });
}

void SaverChild::read_channel() {
  for (int i = 0; i < kMessagesPerTurn && channel_.valid(); ++i) {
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
        if (!child_) break;
        last_heard_ = Clock::now();
        heard_ = true;
        listener_.on_message(received);
        break;
    }
  }
}

void SaverChild::on_pidfd() {
  auto end = child_->reap();
  if (!end) return;
  // What it said before it ended counts: "unlocked" above all.
  read_channel();
  const long ended = pid();
  if (end->signal)
    trace_.write("ended", {{"pid", ended}, {"signal", end->signal}});
  else
    trace_.write("ended", {{"pid", ended}, {"code", end->code}});
  child_.reset();
  channel_.close();
  listener_.on_ended(*end);
}

}  // namespace guardian
