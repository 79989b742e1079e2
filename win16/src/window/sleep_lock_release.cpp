#include "window/sleep_lock_release.h"

#include "common/trace.h"
#include "system.h"
#include "window/compositor.h"
#include "window/screen_lock.h"

namespace win16 {

SleepLockRelease::SleepLockRelease(System &system, Compositor &compositor, const ScreenLock &lock)
    : system_(system), lock_(lock) {
  compositor.add_listener(*this);
}

void SleepLockRelease::presented(bool covered) {
  covered_ = covered;
  check(covered);
}

void SleepLockRelease::lock_changed() { check(covered_); }

void SleepLockRelease::check(bool covered) {
  if (notice_.waiting() && lock_.settled(covered))
    notice_.covered([this](int fd) { system_.trace().write("screen covered", {{"fd", fd}}); });
}

}  // namespace win16
