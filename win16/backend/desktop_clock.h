// A desktop back-end's clock in milliseconds. A program that peeks for
// messages between short steps has the time read tens of thousands of
// times a second (each peek looks at it), and the host's precise
// clock is far dearer to read than the kernel's coarse one, which moves a
// tick at a time (a few milliseconds) for the price of a memory read. So
// the precise clock is read again only once the coarse one has moved, a
// wait has ended or kReadsPerHostRead reads have passed: what the layer is
// told never lags the host by a coarse tick or more, nor by more than the
// time of that many reads (a fraction of a millisecond while a player
// reads); the host's precise clock is read at most once a tick and once
// every kReadsPerHostRead reads; and the time never runs back.
#pragma once

#include <algorithm>
#include <cstdint>

namespace win16::backend {

// Where the desktop clock reads the host.
class HostTime {
 public:
  virtual ~HostTime() = default;
  // The kernel's coarse clock, cheap to read; nanoseconds.
  virtual uint64_t coarse_ns() = 0;
  // The host's precise clock; milliseconds.
  virtual uint64_t precise_ms() = 0;
};

class DesktopClock {
 public:
  static constexpr unsigned kReadsPerHostRead = 32;

  explicit DesktopClock(HostTime &host) : host_(host) {}

  // Milliseconds of the host's precise clock.
  uint64_t now_ms();
  // The next now_ms() reads the precise clock whatever the coarse one
  // says: after a wait the caller looks at once for what fell due.
  void forget() { known_ = false; }

 private:
  HostTime &host_;
  bool known_ = false;
  unsigned reads_left_ = 0;  // before the precise clock is read again
  uint64_t coarse_at_ = 0;   // the coarse clock when the precise one was read
  uint64_t last_ms_ = 0;
};

inline uint64_t DesktopClock::now_ms() {
  // The coarse clock is read first: while it stands still, less than one
  // of its ticks has passed since the precise clock was read after it.
  const uint64_t coarse = host_.coarse_ns();
  if (!known_ || coarse != coarse_at_ || reads_left_ == 0) {
    coarse_at_ = coarse;
    reads_left_ = kReadsPerHostRead;
    last_ms_ = std::max(last_ms_, host_.precise_ms());
    known_ = true;
  }
  --reads_left_;
  return last_ms_;
}

}  // namespace win16::backend
