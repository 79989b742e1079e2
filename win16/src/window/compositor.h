// The screen: the top-level windows' pixels over the desktop, composed
// only where something changed, straight into the buffer the back-end
// shows, no more often than the primary display refreshes. Each damaged
// pixel is written once: by the front window that covers it, or with the
// desktop's colour where none does.
//
// Damage comes from where drawing is clipped (every GDI write on a
// window), and from the windows' places: a window that moved, changed size,
// changed place in the z-order, showed or hid damages where it was and
// where it is. The compositor knows nothing of what the frames mean: the
// screen lock and the sleep lock's release hear of each frame, and whether
// it covers the screen, as FrameListeners; the lock's line is drawn over the
// windows as a ScreenOverlay.
//
// A window that covers the whole screen, with no window or overlay over it,
// draws straight into the buffer the back-end shows when that buffer lasts
// from frame to frame: the buffer lends the window its pixels (see
// Framebuffer), and a frame is only the damage presented. Anything shown
// over the window, or the window's end, gives the pixels back first; a
// back-end that replaced the buffer took them with it, and the window is
// painted again.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "backend/backend.h"
#include "common/framebuffer.h"
#include "common/geometry.h"
#include "window/damage_list.h"
#include "window/frame_listener.h"
#include "window/screen_layout.h"
#include "window/screen_overlay.h"

namespace win16 {

class System;
struct Window;

class Compositor {
 public:
  explicit Compositor(System &system);

  // The image covers the virtual screen; window rectangles and damage are
  // in screen coordinates and land in the image by the layout's offset.
  void set_screen(const ScreenLayout &layout);
  backend::ScreenSize size() const { return size_; }
  // The screen as composed, with everything drawn so far, for those that
  // read it (screenshots, a menu's shadow, a back-end that shows windows
  // apart): composed on demand into an image of its own, made at the first
  // call, so that a screen nobody reads costs no second buffer. Valid
  // until the next call.
  backend::PixelView image();

  void damage(const Rect &pixels);  // in the image's pixels
  // The back-end lost what it showed: the next frame is composed whole.
  void redraw();
  // Takes what was drawn and what moved. True when something changed that
  // the back-end has not been shown.
  bool refresh();
  // Presents what changed, when the display is ready for another frame.
  void present_if_due(uint64_t now);
  // When a wait must end to present what waits; none when nothing does.
  std::optional<uint64_t> next_due() const;
  // The window that draws straight into the shown buffer, if one does,
  // takes its pixels back into memory of its own, from the buffer, which
  // must still hold them.
  void take_back();
  // Whether a window covers the whole screen now, frame or no frame.
  bool screen_covered() const;

  // Heard of before and after each frame, in the order added; each must
  // outlive the compositor's frames.
  void add_listener(FrameListener &listener) { listeners_.push_back(&listener); }
  // Drawn over the windows, in the order added.
  void add_overlay(ScreenOverlay &overlay) { overlays_.push_back(&overlay); }

 private:
  // A visible top-level window as last composed, back to front, in the
  // image's pixels.
  struct Placed {
    uint32_t id = 0;
    Rect rect;
    const Framebuffer *framebuffer = nullptr;
    friend bool operator==(const Placed &, const Placed &) = default;
  };
  // Calls visit(const Placed &) for each visible top-level window, back to
  // front, while it returns true.
  template <typename Visit>
  void each_placed(Visit &&visit) const;
  std::vector<Placed> current_layout() const;
  bool layout_changed() const;
  // Writes `area` of `to` as the windows and the desktop show it.
  void compose(const backend::PixelBuffer &to, const Rect &area);
  void copy_window(const backend::PixelBuffer &to, const Placed &window, const Rect &piece) const;
  void fill_desktop(const backend::PixelBuffer &to, const Rect &piece) const;
  std::vector<backend::Surface> surfaces() const;
  // The window that may draw straight into the shown buffer now: the front
  // one, covering the screen, with nothing drawn over it; null for none.
  Window *lender() const;
  bool can_lend(const Window &window, const backend::PixelBuffer &frame) const;
  void lend(Window &window, const backend::PixelBuffer &frame);
  // The back-end gave up the buffer, and the lent window's pixels with it.
  void lost_lent();
  Framebuffer *lent_framebuffer() const;
  Rect whole() const { return {0, 0, size_.width, size_.height}; }

  System &system_;
  std::vector<FrameListener *> listeners_;
  std::vector<ScreenOverlay *> overlays_;
  backend::ScreenSize size_{1, 1};
  std::vector<Placed> layout_;
  uint32_t desktop_ = 0;
  Point image_offset_;  // the image's pixel of screen position 0,0
  DamageList pending_;  // changed since the last frame
  // image()'s own copy, and where it is behind; empty until asked for.
  backend::Image read_copy_;
  DamageList read_copy_behind_;
  // What compose() has left to cover, and the next round of it: kept to
  // spare an allocation each rectangle.
  std::vector<Rect> uncovered_, still_uncovered_;
  // The window whose pixels are the shown buffer's, and that buffer.
  HWND lent_ = 0;
  uint32_t *lent_pixels_ = nullptr;
  double period_ms_ = 1000.0 / 60;
  double next_present_ = 0;
};

}  // namespace win16
