// The guardian on a desktop whose compositor holds the lock (Wayland's
// ext-session-lock-v1): the compositor keeps the session locked when the
// saver that locked it dies, and shows none of the desktop meanwhile, so
// the guardian needs no display connection, no cover and no grabs. It
// starts the saver, starts it again when it dies or stops answering
// before the password was typed (the new one locks again and asks for the
// password), and ends with the saver's exit code once it ended after it.
// Its run is the guardian's state machine (guardian_state.h), with the
// compositor where the X guardian has its holder.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "base/screen_covered_notice.h"
#include "base/trace.h"
#include "guardian/channel.h"
#include "guardian/child_process.h"
#include "guardian/guardian_state.h"
#include "guardian/options.h"

namespace guardian {

class Supervisor {
 public:
  using Clock = std::chrono::steady_clock;

  // compositor_socket: the path of the compositor's socket, whose end
  // means the session is over; empty when it cannot be told.
  Supervisor(Options options, std::string compositor_socket, base::Trace &trace);
  // The saver's exit code once it has unlocked and ended (128 plus the
  // signal if one ended it then), or 1 when the compositor is gone and no
  // saver runs.
  int run();

  // Where the compositor of WAYLAND_DISPLAY (in XDG_RUNTIME_DIR unless it
  // is a path) listens; empty without the variable.
  static std::string compositor_socket_from_environment();

 private:
  void move(Event event);
  void start_child();
  void read_channel();
  void on_message(Channel::Received &received);
  void on_child_ended();
  void on_hang();
  void restart_due();
  void release_sleep_lock();
  Clock::time_point silence_deadline() const;
  std::optional<Clock::time_point> next_deadline() const;

  Options options_;
  std::string compositor_socket_;
  base::Trace &trace_;
  State state_ = State::no_saver;
  // Taken at the start, before any saver, so that none inherits it; let go
  // once the compositor has said the session is locked.
  base::ScreenCoveredNotice sleep_lock_;
  std::optional<ChildProcess> child_;
  Channel channel_;
  Clock::time_point last_heard_{};
  // The running saver has said something: started again at once when it
  // ends, and watched with --hang-after rather than the start grace.
  bool heard_ = false;
  bool told_garbage_ = false;
  int exit_code_ = 1;
  std::optional<Clock::time_point> restart_at_;
  std::chrono::milliseconds restart_delay_{0};
};

}  // namespace guardian
