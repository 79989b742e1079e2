#include "backend/sdl/desktop_clock.h"

#include <SDL2/SDL.h>
#include <time.h>

namespace win16::backend {

uint64_t SdlHostTime::coarse_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(t.tv_nsec);
}

uint64_t SdlHostTime::precise_ms() { return SDL_GetTicks64(); }

}  // namespace win16::backend
