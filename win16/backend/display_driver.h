// A back-end's displays, and the frames the layer composes into the
// back-end's own buffer: what every back-end has.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace win16::backend {

// A rectangle in the back-end's pixels: those of the screen image, the
// union of the displays with its top-left corner at 0,0. (The layer's
// screen coordinates put the primary display's corner at 0,0 instead, as
// later Windows did; it converts between the two.)
struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Area &) const = default;
};

struct ScreenSize {
  int width = 1024;
  int height = 768;
};

struct Display {
  Area bounds;
  int refresh_hz = 60;
  bool primary = false;
};

// An image of the back-end's own: 0x00RRGGBB, rows of width pixels.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Pixels someone else owns, 0x00RRGGBB, rows `pitch` pixels apart.
struct PixelView {
  const uint32_t *pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  const uint32_t *row(int y) const { return pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch); }
  uint32_t at(int x, int y) const { return row(y)[x]; }
};

// Where the layer composes a frame: a buffer the back-end owns, rows
// `pitch` pixels apart. None (pixels null) when the back-end wants no
// composed screen, as one that shows each window in a host window of its
// own and copies the windows' own pixels.
struct PixelBuffer {
  uint32_t *pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  // The buffer does not hold what the layer composed before (a new or
  // resized window, a buffer whose old pixels are gone): the layer
  // composes all of it.
  bool stale = false;
  // The buffer stays where it is, and holds what the layer wrote, from
  // frame to frame until a begin_frame hands out another, says it is
  // stale or gives none. The back-end reads it in present (and to show a
  // host surface whole again between frames); the layer may let the window
  // that covers the screen draw straight into it, with no copy of its own.
  bool lasting = false;
  uint32_t *row(int y) const { return pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch); }
  operator PixelView() const { return {pixels, width, height, pitch}; }
};

// A visible top-level window, front to back in the order handed over. A
// desktop back-end that shows each in a host window of its own copies its
// pixels from the window's own.
struct Surface {
  uint32_t id = 0;  // stable for the window's life
  Area bounds;
  const uint32_t *pixels = nullptr;  // the window's own, rows of bounds.width
  std::string_view title;
  uint32_t owner = 0;  // the window it stays above, 0 for none
  bool active = false;
  bool enabled = true;
  // It covers the whole screen and stays above every other: the screen is
  // shown as one, as a screen saver wants it.
  bool covers_screen = false;
  int caption_height = 0;  // the frame's caption, by which it is moved
  // A popup menu: shown over its owner and never given the keyboard, which
  // stays with the window the menu is for.
  bool popup_menu = false;
  // The program's icon, for the task bar: 0xAARRGGBB, rows of icon_width.
  const uint32_t *icon = nullptr;
  int icon_width = 0;
  int icon_height = 0;
};

class DisplayDriver {
 public:
  virtual ~DisplayDriver() = default;

  // The monitors, in the back-end's pixels; the one marked primary (or
  // else the first) is the primary. A change comes as a DisplaysChanged
  // input event.
  virtual std::vector<Display> displays() const = 0;
  // The machine's display settings: a back-end without a real screen
  // takes them as its displays, one that shows a real screen ignores them.
  virtual void set_displays(std::vector<Display> displays) = 0;

  // A frame is composed straight into the buffer the back-end shows, so
  // that one screen-sized buffer is all there is:
  //
  //   begin_frame(size, windows)  the buffer for the next frame, of `size`;
  //   ... the layer writes the damaged pixels, and reads any ...
  //   present(damage, windows)    shows the damaged parts of it.
  //
  // The layer calls the two in pairs, and writes nothing outside a pair.
  // The buffer holds the frame last presented: a back-end that shows one
  // buffer while the layer writes another brings that one up to date
  // itself (it knows what it showed since), or says it is `stale`. The
  // buffer is the layer's until present returns; a back-end that cannot
  // take the pixels as they are (another pixel format, a scale) gives a
  // buffer of its own and converts from it. `windows` are as present will
  // get them: a back-end that shows them apart may give no buffer.
  virtual PixelBuffer begin_frame(ScreenSize size, std::span<const Surface> windows) = 0;
  // Shows what changed of the buffer since the last present. The layer
  // calls it no more often than the primary display refreshes, each time
  // after a begin_frame. A back-end that lost what it showed (its window
  // was destroyed, or resized) says so with a ScreenLost input event, and
  // its next buffer is stale.
  virtual void present(std::span<const Area> damage, std::span<const Surface> windows) = 0;
};

// The union of the displays' bounds: the size of the layer's screen.
inline ScreenSize screen_size_of(std::span<const Display> displays) {
  int w = 0, h = 0;
  for (const Display &d : displays) {
    w = std::max(w, d.bounds.x + d.bounds.width);
    h = std::max(h, d.bounds.y + d.bounds.height);
  }
  if (w <= 0 || h <= 0) return {};
  return {w, h};
}

}  // namespace win16::backend
