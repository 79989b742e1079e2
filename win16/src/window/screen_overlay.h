// Something drawn over every window on the screen, such as the lock's
// line across the top. It tells the compositor where it changed.
#pragma once

#include "backend/display_driver.h"
#include "common/geometry.h"

namespace win16 {

class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  // Draws its pixels that fall in `area` (the screen's pixels) into the
  // buffer the screen is composed in.
  virtual void draw(const backend::PixelBuffer &screen, const Rect &area) = 0;
  // Whether it draws anything now: while it does, no window draws straight
  // into the screen, whose pixels under it would be its own.
  virtual bool showing() const = 0;
};

}  // namespace win16
