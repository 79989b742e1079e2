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

#include <optional>
#include <string>

#include "base/trace.h"
#include "guardian/channel.h"
#include "guardian/child_process.h"
#include "guardian/guardian_state.h"
#include "guardian/loop_clock.h"
#include "guardian/options.h"
#include "guardian/saver_child.h"
#include "guardian/sleep_lock.h"

namespace guardian {

class Supervisor final : private SaverChild::Listener {
 public:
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
  void on_message(Channel::Received &received) override;
  void on_ended(const ChildEnd &end) override;
  void on_hang();
  void restart_due();
  void release_sleep_lock();
  std::optional<Clock::time_point> next_deadline() const;

  Options options_;
  std::string compositor_socket_;
  base::Trace &trace_;
  State state_ = State::no_saver;
  SleepLock sleep_lock_{trace_};
  SaverChild saver_{options_, trace_, *this};
  int exit_code_ = 1;
};

}  // namespace guardian
