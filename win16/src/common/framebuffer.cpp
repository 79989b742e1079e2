#include "common/framebuffer.h"

#include <cstring>
#include <new>

namespace win16 {

void Framebuffer::own(uint32_t fill) {
  lent_ = false;
  own_ = PixelStore(count());
  pixels_ = own_.get();
  // No memory for them fails as any allocation does. A window quietly left
  // without pixels would no longer cover the screen, and a locked screen
  // would take that for the program uncovering it.
  if (!pixels_ && count() != 0) throw std::bad_alloc();
  blank_ = true;
  if (fill != 0 && pixels_) {
    std::fill(pixels_, pixels_ + count(), fill);
    blank_ = false;
  }
}

void Framebuffer::resize(int width, int height, uint32_t fill) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  own(fill);
}

void Framebuffer::lend_to(uint32_t *screen) {
  if (lent_ || !screen || !pixels_) return;
  // Pixels never written need not be read: the screen is only made black.
  if (blank_)
    std::memset(screen, 0, count() * sizeof(uint32_t));
  else
    std::memcpy(screen, pixels_, count() * sizeof(uint32_t));
  own_ = {};
  pixels_ = screen;
  lent_ = true;
}

void Framebuffer::take_back() {
  if (!lent_) return;
  const uint32_t *screen = pixels_;
  const bool blank = blank_;
  own(0);
  if (pixels_ && !blank) {
    std::memcpy(pixels_, screen, count() * sizeof(uint32_t));
    blank_ = false;
  }
}

void Framebuffer::drop_lent() {
  if (lent_) own(0);
}

}  // namespace win16
