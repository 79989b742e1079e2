#include "backend/wayland/monotonic_time.h"

#include <time.h>

namespace win16::backend {

namespace {

uint64_t read(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(t.tv_nsec);
}

}  // namespace

uint64_t MonotonicTime::coarse_ns() { return read(CLOCK_MONOTONIC_COARSE); }
uint64_t MonotonicTime::precise_ns() { return read(CLOCK_MONOTONIC); }

}  // namespace win16::backend
