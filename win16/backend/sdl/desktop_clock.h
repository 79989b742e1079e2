// The desktop back-end's host time for its clock (backend/desktop_clock.h).
#pragma once

#include "backend/desktop_clock.h"

namespace win16::backend {

// The host's own: CLOCK_MONOTONIC_COARSE and SDL's ticks.
class SdlHostTime final : public HostTime {
 public:
  uint64_t coarse_ns() override;
  uint64_t precise_ms() override;
};

}  // namespace win16::backend
