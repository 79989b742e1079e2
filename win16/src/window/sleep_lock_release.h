// The sleep lock of xss-lock and the daemon (screen_covered_notice.h) let go
// after the first frame that covers the screen and, in a run that locks,
// once the lock is held: the screen is then as a locker must leave it
// before the machine may sleep.
#pragma once

#include "window/frame_listener.h"
#include "window/screen_covered_notice.h"

namespace win16 {

class Compositor;
class ScreenLock;
class System;

class SleepLockRelease final : public FrameListener {
 public:
  // Listens to the compositor's frames after the lock does, so that the
  // lock has heard of each frame first.
  SleepLockRelease(System &system, Compositor &compositor, const ScreenLock &lock);

  void presented(bool covered) override;
  // The lock's status changed: a lock held only now (a compositor confirms
  // it a moment after the covering frame) settles the screen as it stands.
  void lock_changed();

 private:
  void check(bool covered);

  System &system_;
  const ScreenLock &lock_;
  ScreenCoveredNotice notice_;
  bool covered_ = false;  // by the last frame presented
};

}  // namespace win16
