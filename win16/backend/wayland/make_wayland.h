// The Wayland back-end as the table of back-ends names it.
#pragma once

#include <memory>

#include "backend/table.h"

namespace win16::backend {

// A Wayland display is named (WAYLAND_DISPLAY) and its compositor offers
// what a screen saver needs: asked on a connection of its own.
bool wayland_available();
Result<std::unique_ptr<Backend>> make_wayland(const Options &options);

}  // namespace win16::backend
