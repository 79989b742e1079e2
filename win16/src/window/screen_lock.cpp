#include "window/screen_lock.h"

#include <algorithm>

#include "common/trace.h"
#include "gdi/device_context.h"
#include "gdi/gdi.h"
#include "gdi/scaled_font.h"
#include "gdi/text_drawing.h"
#include "system.h"
#include "window/compositor.h"
#include "win16/gdi.h"

namespace win16 {

namespace {

constexpr uint32_t kLineBackground = 0xC00000;  // red: not a colour a locked screen shows
constexpr uint32_t kLineText = 0xFFFFFF;
constexpr int kLineMargin = 4;

}  // namespace

ScreenLock::ScreenLock(System &system, Compositor &compositor)
    : system_(system), compositor_(compositor), wanted_(system.config().lock_screen) {
  compositor_.add_listener(*this);
  compositor_.add_overlay(*this);
}

void ScreenLock::presenting(bool covered) { line_changed_ = set_covered(covered); }

void ScreenLock::presented(bool) {
  if (status_changed() || line_changed_) line_changed();
  line_changed_ = false;
}

void ScreenLock::host_status_changed() {
  if (status_changed()) line_changed();
}

void ScreenLock::line_changed() {
  compositor_.damage(line_at_);
  line_at_ = line_rect(compositor_.size().width);
  compositor_.damage(line_at_);
}

bool ScreenLock::set_covered(bool covered) {
  // The lock comes with the first frame that covers the screen and goes
  // when the program no longer covers it: only the program hides or
  // destroys its windows, never the host.
  const bool on = wanted_ && covered;
  if (on == on_ || ended_) return false;
  on_ = on;
  if (backend::ScreenLockDriver *driver = system_.backend().screen_lock()) driver->lock_screen(on);
  system_.trace().write("lock", {{"on", on ? 1 : 0}});
  const bool changed = status_changed();
  return update_line() || changed;
}

void ScreenLock::program_ending(bool covered) {
  set_covered(covered);
  ended_ = true;
}

backend::LockStatus ScreenLock::host_status() const {
  if (backend::ScreenLockDriver *driver = system_.backend().screen_lock()) return driver->lock_status();
  // A back-end that cannot lock says so by offering no lock: the run that
  // wants one is then never taken for locked.
  if (!on_) return {};
  return {true, false, "this display offers no screen lock"};
}

bool ScreenLock::status_changed() {
  backend::LockStatus now = host_status();
  if (now == status_) return false;
  status_ = now;
  // Not held for no reason is the moment before the window that covers
  // the screen is made: nothing to say yet.
  if (now.on && now.held) system_.trace().write("lock held", {});
  if (now.on && !now.held && !now.reason.empty()) system_.trace().write("lock refused", {{"reason", now.reason}});
  return update_line();
}

bool ScreenLock::update_line() {
  std::string line;
  if (on_ && !status_.held && !status_.reason.empty()) line = "The screen could not be locked: " + status_.reason + ".";
  if (line == line_) return false;
  line_ = std::move(line);
  drawn_.resize(0, 0);
  return true;
}

Rect ScreenLock::line_rect(int screen_width) const {
  if (line_.empty()) return {};
  HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  int height = 16;
  if (Font *f = system_.gdi().font(font))
    if (ScaledFont *scaled = system_.gdi().scaled(*f)) height = scaled->metrics().height;
  return {0, 0, screen_width, height + 2 * kLineMargin};
}

void ScreenLock::draw(const backend::PixelBuffer &screen, const Rect &area) {
  if (line_.empty()) return;
  const Rect strip = line_rect(screen.width).intersect({0, 0, screen.width, screen.height});
  const Rect piece = strip.intersect(area);
  if (piece.empty()) return;
  if (drawn_.width() != strip.width() || drawn_.height() != strip.height()) {
    drawn_.resize(strip.width(), strip.height(), kLineBackground);
    DcTarget target{&drawn_, {0, 0}, drawn_.bounds(), 0};
    DeviceContext dc(target, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)),
                     static_cast<HPEN>(GetStockObject(BLACK_PEN)), static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    TextPen pen = text_pen(system_.gdi(), dc);
    pen.color = kLineText;
    pen.background.reset();
    if (pen.font) {
      const int width = measure_line(*pen.font, line_);
      draw_line_text(dc, pen, {std::max(kLineMargin, (drawn_.width() - width) / 2), kLineMargin}, line_);
    }
  }
  for (int y = piece.top; y < piece.bottom; ++y) {
    const uint32_t *src = drawn_.row(y - strip.top) + (piece.left - strip.left);
    std::copy(src, src + piece.width(), screen.row(y) + piece.left);
  }
}

}  // namespace win16
