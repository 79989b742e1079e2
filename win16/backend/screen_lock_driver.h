// Locking the screen, for a screen saver that asks for a password. A
// back-end that cannot lock offers no screen lock driver; a run that locks
// there says on the screen that it is not locked.
#pragma once

#include <string>
#include <string_view>

namespace win16::backend {

struct LockStatus {
  bool on = false;    // asked for
  bool held = false;  // the host confirms the keyboard and the pointer are the program's alone
  // Why it is not held, in words for the screen and the trace.
  std::string reason;
  bool operator==(const LockStatus &) const = default;
};

class ScreenLockDriver {
 public:
  virtual ~ScreenLockDriver() = default;

  // While on, the back-end keeps the keyboard and the pointer for the
  // window that covers the screen alone, confirmed by the host, asks again
  // while another program holds them, and checks that they still hold. Off
  // (the password was typed) lets them go. A change of lock_status() comes
  // as a LockChanged input event.
  virtual void lock_screen(bool on) = 0;
  virtual LockStatus lock_status() const = 0;
  // The program that keeps a locked screen covered and grabbed should this
  // process die or hang, run beside the program; empty when there is none.
  virtual std::string_view lock_guardian() const { return {}; }
  // The option that tells the guardian how this lock is held, if any:
  // "--compositor-lock" where the compositor holds it (a Wayland session
  // lock) and the guardian only starts the program again.
  virtual std::string_view lock_guardian_option() const { return {}; }
};

}  // namespace win16::backend
