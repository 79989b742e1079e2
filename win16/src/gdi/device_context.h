// A device context: where it draws, its selected objects and modes, and
// the clipped pixel operations every drawing function is built on.
#pragma once

#include <utility>
#include <vector>

#include "common/framebuffer.h"
#include "common/geometry.h"
#include "gdi/clip_region.h"
#include "gdi/dc_target.h"
#include "win16/gdi.h"
#include "window/damage_list.h"

namespace win16 {

struct DcState {
  Point viewport;   // where logical (0,0) lies, from the target's origin
  ClipRegion clip;  // framebuffer pixels
  HBRUSH brush = 0;
  HPEN pen = 0;
  HFONT font = 0;
  HPALETTE palette = 0;  // 0: the default palette
  COLORREF text_color = RGB(0, 0, 0);
  COLORREF bk_color = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
  Point position;  // logical
};

class DeviceContext {
 public:
  DeviceContext(const DcTarget &target, HBRUSH brush, HPEN pen, HFONT font);

  const DcTarget &target() const { return target_; }
  // Points the context at new pixels, as a window that moved or resized
  // needs; the clip starts again from the target's.
  void retarget(const DcTarget &target);

  DcState &state() { return state_; }
  const DcState &state() const { return state_; }
  int save();
  bool restore(int level);

  Point origin() const { return target_.origin + state_.viewport; }
  Point to_device(Point logical) const { return logical + origin(); }
  Rect to_device(const Rect &logical) const { return logical.offset(origin()); }
  Point to_logical(Point device) const { return device - origin(); }

  // Clipped operations in framebuffer pixels.
  bool visible(Point p) const;
  void plot(Point p, uint32_t pixel);
  uint32_t read(Point p) const;
  void fill(const Rect &r, uint32_t pixel);
  // The one-pixel outline just inside r.
  void frame(const Rect &r, uint32_t pixel);
  void xor_fill(const Rect &r, uint32_t mask);

  // Calls f(piece) for each visible piece of `area`. Every write goes
  // through here or plot, so this is where the damage is counted.
  template <typename F>
  void each_visible(const Rect &area, F &&f) {
    if (!target_.framebuffer) return;
    for (const Rect &clip : state_.clip.rects()) {
      Rect piece = clip.intersect(area);
      if (piece.empty()) continue;
      // Only a window's drawing is shown by the compositor.
      if (target_.window) damage_.add(piece);
      f(piece);
    }
  }

  // What was drawn since the last call, in framebuffer pixels: a few
  // rectangles that hold every piece written, so that drawings far apart
  // (the bands of a picture, a picture on each monitor) do not take in
  // everything between them.
  std::vector<Rect> take_damage() {
    std::vector<Rect> drawn = damage_.rects();
    damage_.clear();
    return drawn;
  }

  Framebuffer *framebuffer() const { return target_.framebuffer; }

 private:
  ClipRegion base_clip() const;

  DcTarget target_;
  DcState state_;
  DamageList damage_;
  std::vector<DcState> saved_;
};

}  // namespace win16
