// The animation's picture on the screen: its palette indices, a logical
// palette, and where it goes on the window it is shown over: on each
// monitor the window covers, centred on it at the largest whole-number
// scale that fits that monitor, so that no picture lies across a seam.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "player/format/oa_format.h"
#include "win16.h"

namespace player {

class Picture {
 public:
  // Takes its pixels' buffer from `pixels`, which may be any size; what
  // they hold is left to the first frame, a key frame, to write.
  Picture(int width, int height, std::vector<uint8_t> pixels = {});
  ~Picture();
  Picture(const Picture &) = delete;
  Picture &operator=(const Picture &) = delete;

  std::vector<uint8_t> &pixels() { return pixels_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void set_palette(const oa::Palette &palette);
  // What changed since the last show, which the next show draws: rows
  // first to last, columns left to right. The decoder marks the rows it
  // writes in changed_rows(), one entry a row, and says their columns with
  // changed_columns.
  void touch(oa::Rows rows);
  void touch_all() { touch({0, height_, 0, width_}); }
  std::span<uint8_t> changed_rows() { return changed_rows_; }
  void changed_columns(int left, int right);
  // Draws what changed over the window the picture is shown on: the active
  // window when the animation started, else the active one now. When the
  // places changed (the window or the monitors did), all of it, on black,
  // changed or not. Also all of it once the window may have been painted
  // under it: after something lay over it, and while a paint is still due.
  void show();
  // Paints the places the picture took black again.
  void clear();

  // No more places than monitors a layout has.
  static constexpr int kMaxPlaces = 16;
  struct Places {
    RECT rects[kMaxPlaces];
    int count = 0;
  };
  // Where the picture goes in the client area of hwnd that dc draws on:
  // one place for each monitor in it, at that monitor's scale.
  Places places_in(HWND hwnd, HDC dc) const;

 private:
  HWND target();
  void clear_on(HDC dc);
  // Rows first to last (one past) of the picture, columns left_ to
  // right_, in every place.
  void draw_rows(HDC dc, const Places &places, int first, int last);
  bool painted_under(HWND hwnd);

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  HPALETTE palette_ = 0;
  HWND window_ = 0;
  bool covered_ = false;               // something lay over the window at a show since the last whole one
  std::vector<uint8_t> changed_rows_;  // 1 for a row to draw at the next show
  int left_ = 0;                       // and its columns, [left_, right_)
  int right_ = 0;
  Places drawn_;  // client coordinates of the last pictures, none before the first
  // A BITMAPINFO whose colour table is the palette's indices 0 to 255.
  struct Info {
    BITMAPINFOHEADER header;
    uint16_t indices[256];
  } info_{};
};

}  // namespace player
