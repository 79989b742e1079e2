#include "gdi/device_context.h"

namespace win16 {

DeviceContext::DeviceContext(const DcTarget &target, HBRUSH brush, HPEN pen, HFONT font) : target_(target) {
  state_.clip = base_clip();
  state_.brush = brush;
  state_.pen = pen;
  state_.font = font;
}

ClipRegion DeviceContext::base_clip() const {
  if (!target_.framebuffer) return ClipRegion();
  return ClipRegion(target_.clip.intersect(target_.framebuffer->bounds()));
}

void DeviceContext::retarget(const DcTarget &target) {
  target_ = target;
  state_.clip = base_clip();
  for (DcState &s : saved_) s.clip = state_.clip;
}

int DeviceContext::save() {
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool DeviceContext::restore(int level) {
  int count = static_cast<int>(saved_.size());
  if (level < 0) level = count + 1 + level;
  if (level < 1 || level > count) return false;
  state_ = saved_[level - 1];
  saved_.resize(level - 1);
  return true;
}

bool DeviceContext::visible(Point p) const { return target_.framebuffer && state_.clip.contains(p); }

void DeviceContext::plot(Point p, uint32_t pixel) {
  if (!visible(p)) return;
  target_.framebuffer->row(p.y)[p.x] = pixel;
  if (target_.window) damage_.add({p.x, p.y, p.x + 1, p.y + 1});
}

uint32_t DeviceContext::read(Point p) const { return target_.framebuffer->row(p.y)[p.x]; }

void DeviceContext::fill(const Rect &r, uint32_t pixel) {
  // Black over pixels that are all black and never written: a window's
  // first erase, which would otherwise take memory for every page of it.
  if (pixel == 0 && target_.framebuffer && target_.framebuffer->blank()) return;
  each_visible(r, [&](const Rect &piece) {
    for (int y = piece.top; y < piece.bottom; ++y) {
      uint32_t *row = target_.framebuffer->row(y);
      std::fill(row + piece.left, row + piece.right, pixel);
    }
  });
}

void DeviceContext::frame(const Rect &r, uint32_t pixel) {
  if (r.empty()) return;
  fill({r.left, r.top, r.right, r.top + 1}, pixel);
  fill({r.left, r.bottom - 1, r.right, r.bottom}, pixel);
  fill({r.left, r.top + 1, r.left + 1, r.bottom - 1}, pixel);
  fill({r.right - 1, r.top + 1, r.right, r.bottom - 1}, pixel);
}

void DeviceContext::xor_fill(const Rect &r, uint32_t mask) {
  each_visible(r, [&](const Rect &piece) {
    for (int y = piece.top; y < piece.bottom; ++y) {
      uint32_t *row = target_.framebuffer->row(y);
      for (int x = piece.left; x < piece.right; ++x) row[x] ^= mask;
    }
  });
}

}  // namespace win16
