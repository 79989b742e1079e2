#include "backend/table.h"

#include "backend/headless/make_headless.h"
#include "backend/sdl/make_sdl.h"
#include "backend/wayland/make_wayland.h"

namespace win16::backend {

namespace {

// In order of preference: the desktop when there is one, a Wayland
// compositor's own before the X server it may run beside (Xwayland).
constexpr BackendEntry kBackends[] = {
    {"wayland", wayland_available, make_wayland},
    {"sdl", sdl_available, make_sdl},
    {"headless", headless_available, make_headless},
};

}  // namespace

std::span<const BackendEntry> backends() { return kBackends; }

Result<std::unique_ptr<Backend>> create(std::string_view name, const Options &options) {
  std::string names;
  for (const BackendEntry &entry : kBackends) {
    if (name.empty() ? entry.available() : entry.name == name) return entry.make(options);
    names += names.empty() ? "" : ", ";
    names += entry.name;
  }
  if (name.empty()) return Error{"no back-end can run here"};
  return Error{"unknown back-end \"" + std::string(name) + "\" (ORVANTA_BACKEND): use one of " + names};
}

}  // namespace win16::backend
