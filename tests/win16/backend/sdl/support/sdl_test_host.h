// What the desktop back-end's tests share: a host that hears nothing, and
// the cursor the X server shows, read back with XFixes.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "backend/host.h"

namespace test {

class QuietHost : public win16::backend::Host {
 public:
  void trace(std::string_view, std::string_view) override {}
  win16::backend::PixelView screen() override {
    return {screen_.pixels.data(), screen_.width, screen_.height, screen_.width};
  }
  void frame_buffer_going() override {}
  win16::backend::Image screen_;
};

// The cursor the server shows, as 0xAARRGGBB rows, with its hot spot; the
// serial tells one host cursor from another and is not compared.
struct ShownCursor {
  int width = 0, height = 0, hot_x = 0, hot_y = 0;
  std::vector<uint32_t> pixels;
  unsigned long serial = 0;
  bool operator==(const ShownCursor &o) const {
    return width == o.width && height == o.height && hot_x == o.hot_x && hot_y == o.hot_y && pixels == o.pixels;
  }
};

// Empty when the server shows none it will tell of.
ShownCursor cursor_shown_by(::Display *display);

}  // namespace test
