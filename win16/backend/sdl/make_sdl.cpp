#include "backend/sdl/make_sdl.h"

#include <cstdlib>

#include "backend/sdl/sdl_backend.h"

namespace win16::backend {

bool sdl_available() {
  for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char *v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

Result<std::unique_ptr<Backend>> make_sdl(const Options &) {
  auto made = SdlBackend::start();
  if (!made) return Error{made.error()};
  return std::unique_ptr<Backend>(std::move(made.value()));
}

}  // namespace win16::backend
