// The Wayland back-end's host time for its clock (backend/desktop_clock.h):
// the kernel's coarse and precise monotonic clocks.
#pragma once

#include "backend/desktop_clock.h"

namespace win16::backend {

class MonotonicTime final : public HostTime {
 public:
  uint64_t coarse_ns() override;
  uint64_t precise_ms() override { return precise_ns() / 1'000'000u; }
  static uint64_t precise_ns();
};

}  // namespace win16::backend
