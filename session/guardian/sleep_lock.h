// The sleep lock xss-lock (or the daemon) hands the guardian: taken when
// the guardian is made, before any saver starts, so that none inherits it,
// and let go (with a line in the trace) the first time the screen is
// locked. What counts as locked is the guardian's own: the cover and the
// grabs under X, the compositor's word on Wayland.
#pragma once

#include "base/screen_covered_notice.h"
#include "base/trace.h"

namespace guardian {

class SleepLock {
 public:
  explicit SleepLock(base::Trace &trace) : trace_(trace) {}

  bool held() const { return notice_.waiting(); }
  void release() {
    notice_.covered([this](int fd) { trace_.write("sleep lock released", {{"fd", fd}}); });
  }

 private:
  base::Trace &trace_;
  base::ScreenCoveredNotice notice_;
};

}  // namespace guardian
