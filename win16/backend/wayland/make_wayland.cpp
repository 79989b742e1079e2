#include "backend/wayland/make_wayland.h"

#include <cstdlib>

#include "backend/wayland/wayland_backend.h"

namespace win16::backend {

bool wayland_available() {
  const char *name = std::getenv("WAYLAND_DISPLAY");
  if (!name || !*name) return false;
  return WaylandBackend::start().ok();
}

Result<std::unique_ptr<Backend>> make_wayland(const Options &) {
  auto made = WaylandBackend::start();
  if (!made) return Error{made.error()};
  return std::unique_ptr<Backend>(std::move(made.value()));
}

}  // namespace win16::backend
