// The animation's picture on the screen: its palette indices, a logical
// palette, and where it goes on the window it is shown over, centred at
// the largest whole-number scale that fits.
#pragma once

#include <cstdint>
#include <vector>

#include "player/format/oa_format.h"
#include "win16.h"

namespace player {

class Picture {
 public:
  Picture(int width, int height);
  ~Picture();
  Picture(const Picture &) = delete;
  Picture &operator=(const Picture &) = delete;

  std::vector<uint8_t> &pixels() { return pixels_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void set_palette(const oa::Palette &palette);
  // Rows that changed since the last show; the next show draws them.
  void touch(oa::Rows rows);
  void touch_all() { touch({0, height_}); }
  // Draws what changed over the window the picture is shown on: the active
  // window when the animation started, else the active one now.
  void show();
  // Paints the place the picture took black again.
  void clear();

 private:
  HWND target();

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  HPALETTE palette_ = 0;
  HWND window_ = 0;
  int dirty_first_ = 0;
  int dirty_last_ = 0;
  RECT drawn_{};  // client coordinates of the last picture, empty before the first
  // A BITMAPINFO whose colour table is the palette's indices 0 to 255.
  struct Info {
    BITMAPINFOHEADER header;
    uint16_t indices[256];
  } info_{};
};

}  // namespace player
