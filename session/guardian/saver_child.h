// The saver as the guardian runs it, the same under X and on Wayland: the
// process with its end of the channel, what it said and when, and when the
// next one is due once it ended. What its messages mean, and what its end
// leaves to do, is the owner's (a Listener): the X guardian's grabs and
// cover, or the compositor's lock.
#pragma once

#include <chrono>
#include <optional>

#include "base/event_loop.h"
#include "base/trace.h"
#include "guardian/channel.h"
#include "guardian/child_process.h"
#include "guardian/guardian_state.h"
#include "guardian/loop_clock.h"
#include "guardian/options.h"

namespace guardian {

class SaverChild {
 public:
  class Listener {
   public:
    // A message of the running saver, which counts as heard from now on.
    virtual void on_message(Channel::Received &received) = 0;
    // The saver ended: reaped, traced, and what it said before it ended
    // told first ("unlocked" above all). Its channel is closed.
    virtual void on_ended(const ChildEnd &end) = 0;

   protected:
    ~Listener() = default;
  };

  // options and listener outlive the saver child.
  SaverChild(const Options &options, base::Trace &trace, Listener &listener);

  // Starts the command with a new channel and traces "start" with its pid
  // or the error. False when it could not be started: the next try is due
  // after the longest pause.
  bool start();
  bool runs() const { return child_.has_value(); }
  // The running saver's (-1 when none runs).
  long pid() const { return child_ ? static_cast<long>(child_->pid()) : -1; }
  // Tells the running saver; one gone already is seen through its end.
  void send(const Message &message);

  // When the running saver, saying nothing more, is taken for hung: the
  // start grace after its start while it is starting, --hang-after after
  // what it said last otherwise.
  Clock::time_point silence_deadline(State state) const;
  // Traces how long the running saver has been silent.
  void trace_hung() const;
  // Its end follows, through its pidfd.
  void kill() {
    if (child_) child_->kill();
  }

  // The next start after the saver ended: at once for one that said
  // something, after a growing pause for one that did not.
  void restart_later();
  std::optional<Clock::time_point> restart_at() const { return restart_at_; }
  void cancel_restart() { restart_at_.reset(); }

  // The round of the loop reads the channel (a bounded number of messages)
  // and sees the saver's end the moment it comes.
  void watch(base::EventLoop &loop);

 private:
  void read_channel();
  void on_pidfd();

  const Options &options_;
  base::Trace &trace_;
  Listener &listener_;
  std::optional<ChildProcess> child_;
  Channel channel_;
  Clock::time_point last_heard_{};
  // The running saver has said something: started again at once when it
  // ends, and watched with --hang-after rather than the start grace.
  bool heard_ = false;
  // A packet that is no message was traced for this saver: the trace is not
  // to grow with a flood.
  bool told_garbage_ = false;
  std::optional<Clock::time_point> restart_at_;
  std::chrono::milliseconds restart_delay_{0};
};

}  // namespace guardian
