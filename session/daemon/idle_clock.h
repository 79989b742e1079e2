// The X server's idle time, from its screen-saver extension: how long
// since the last input from any device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/result.h"
#include "idle_source.h"

struct _XDisplay;

namespace session::daemon {

class IdleClock : public IdleSource {
 public:
  // The display of $DISPLAY, with the extension.
  static base::Result<std::unique_ptr<IdleClock>> open();
  IdleClock(_XDisplay *display, std::string name) : display_(display), name_(std::move(name)) {}
  ~IdleClock() override;
  IdleClock(const IdleClock &) = delete;
  IdleClock &operator=(const IdleClock &) = delete;

  int fd() const override;
  bool drain() override;
  uint64_t idle_ms() override;
  void reset() override;
  std::string where() const override { return "the X display " + name_ + "'s screen-saver extension"; }

 private:
  _XDisplay *display_;
  std::string name_;
};

// The monotonic clock in milliseconds, on which the daemon keeps its times.
uint64_t monotonic_ms();

}  // namespace session::daemon
