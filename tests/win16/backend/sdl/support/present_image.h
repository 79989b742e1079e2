// A frame as the layer hands one over: an image of the whole screen
// written into the back-end's buffer where damaged (all of it where the
// buffer is stale), then presented.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "backend/display_driver.h"

namespace test {

inline void present_image(win16::backend::DisplayDriver &display, const win16::backend::Image &screen,
                          std::span<const win16::backend::Area> damage,
                          std::span<const win16::backend::Surface> windows) {
  using win16::backend::Area;
  const win16::backend::PixelBuffer buffer = display.begin_frame({screen.width, screen.height}, windows);
  const std::vector<Area> whole{{0, 0, screen.width, screen.height}};
  if (buffer.stale) damage = whole;
  if (buffer.pixels) {
    for (const Area &d : damage) {
      const int x0 = std::max(0, d.x), x1 = std::min({d.x + d.width, screen.width, buffer.width});
      for (int y = std::max(0, d.y); y < std::min({d.y + d.height, screen.height, buffer.height}); ++y)
        if (x1 > x0)
          std::copy(screen.pixels.begin() + y * screen.width + x0, screen.pixels.begin() + y * screen.width + x1,
                    buffer.row(y) + x0);
    }
  }
  display.present(damage, windows);
}

}  // namespace test
