// Screen lockers started by xss-lock (and the daemon that starts savers)
// get a descriptor in XSS_SLEEP_LOCK_FD and close it once the screen is
// covered, which lets the machine go to sleep. The layer closes it the
// first time it presents a frame in which a window covers the whole
// screen, so a program needs to know nothing of it. The guardian of a
// locked saver keeps it instead, until it holds the lock.
#pragma once

#include <functional>
#include <string_view>

namespace win16 {

class ScreenCoveredNotice {
 public:
  static constexpr const char *kVariable = "XSS_SLEEP_LOCK_FD";

  // Takes the descriptor the environment names, if it is an open one
  // above the standard three; programs the task starts do not inherit it.
  ScreenCoveredNotice();
  ~ScreenCoveredNotice();
  ScreenCoveredNotice(const ScreenCoveredNotice &) = delete;
  ScreenCoveredNotice &operator=(const ScreenCoveredNotice &) = delete;

  bool waiting() const { return fd_ >= 0; }
  // Closes the descriptor; `said` is told which one, for the trace.
  void covered(const std::function<void(int fd)> &said);

 private:
  int fd_ = -1;
};

}  // namespace win16
