#include "window/compositor.h"

#include <algorithm>
#include <cmath>

#include "gdi/gdi.h"
#include "resource/resources.h"
#include "win16/resource_table.h"
#include "system.h"
#include "window/nonclient_metrics.h"
#include "window/window_manager.h"

namespace win16 {

namespace {

backend::Area area_of(const Rect &r) { return {r.left, r.top, r.width(), r.height()}; }

}  // namespace

Compositor::Compositor(System &system) : system_(system) {}

void Compositor::set_screen(const ScreenLayout &layout) {
  // The buffer the window drew into is made for the old size.
  take_back();
  const backend::ScreenSize size = layout.host_size();
  const int refresh_hz = layout.refresh_hz();
  image_offset_ = layout.to_host(Point{});
  size_ = {std::max(1, size.width), std::max(1, size.height)};
  period_ms_ = 1000.0 / std::clamp(refresh_hz, 1, 1000);
  layout_.clear();
  pending_.clear();
  read_copy_ = {};
  read_copy_behind_.clear();
  redraw();
}

void Compositor::damage(const Rect &pixels) {
  const Rect r = pixels.intersect(whole());
  pending_.add(r);
  if (!read_copy_.pixels.empty()) read_copy_behind_.add(r);
}

void Compositor::redraw() { damage(whole()); }

template <typename Visit>
void Compositor::each_placed(Visit &&visit) const {
  const WindowManager &wm = system_.windows();
  const auto &tops = wm.top_levels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window *w = wm.get(*it);
    if (!w || !w->has_visible_style() || !w->surface) continue;
    const Placed p{
        w->handle,
        Rect::from_size(w->rect.left, w->rect.top, w->surface->width(), w->surface->height()).offset(image_offset_),
        w->surface.get()};
    if (!visit(p)) return;
  }
}

std::vector<Compositor::Placed> Compositor::current_layout() const {
  std::vector<Placed> out;
  each_placed([&](const Placed &p) {
    out.push_back(p);
    return true;
  });
  return out;
}

bool Compositor::layout_changed() const {
  // A program may look for messages thousands of times a frame: the
  // windows are compared where they are, with nothing made.
  size_t i = 0;
  bool changed = false;
  each_placed([&](const Placed &p) {
    changed = i >= layout_.size() || !(layout_[i] == p);
    ++i;
    return !changed;
  });
  return changed || i != layout_.size();
}

bool Compositor::refresh() {
  if (layout_changed()) {
    std::vector<Placed> now = current_layout();
    // A place that is not as it was damages the old window and the new.
    for (size_t i = 0; i < std::max(now.size(), layout_.size()); ++i) {
      const bool same = i < now.size() && i < layout_.size() && now[i] == layout_[i];
      if (same) continue;
      if (i < layout_.size()) damage(layout_[i].rect);
      if (i < now.size()) damage(now[i].rect);
    }
    layout_ = std::move(now);
  }
  const uint32_t desktop = system_.windows().desktop_color();
  if (desktop != desktop_) {
    desktop_ = desktop;
    redraw();
  }
  for (const Gdi::Damage &d : system_.gdi().take_damage()) {
    auto placed =
        std::find_if(layout_.begin(), layout_.end(), [&](const Placed &p) { return p.framebuffer == d.framebuffer; });
    if (placed != layout_.end()) damage(d.rect.offset(placed->rect.origin()));
  }
  return !pending_.empty();
}

backend::PixelView Compositor::image() {
  refresh();
  if (read_copy_.pixels.empty()) {
    read_copy_.width = size_.width;
    read_copy_.height = size_.height;
    read_copy_.pixels.assign(static_cast<size_t>(size_.width) * static_cast<size_t>(size_.height), desktop_);
    read_copy_behind_.clear();
    read_copy_behind_.add(whole());
  }
  const backend::PixelBuffer copy{read_copy_.pixels.data(), read_copy_.width, read_copy_.height, read_copy_.width};
  for (const Rect &r : read_copy_behind_) compose(copy, r);
  read_copy_behind_.clear();
  return copy;
}

namespace {

// The parts of `from` outside `cut`, added to `out`: up to four.
void subtract(const Rect &from, const Rect &cut, std::vector<Rect> &out) {
  const Rect c = from.intersect(cut);
  if (c.empty()) {
    out.push_back(from);
    return;
  }
  if (from.top < c.top) out.push_back({from.left, from.top, from.right, c.top});
  if (from.left < c.left) out.push_back({from.left, c.top, c.left, c.bottom});
  if (c.right < from.right) out.push_back({c.right, c.top, from.right, c.bottom});
  if (c.bottom < from.bottom) out.push_back({from.left, c.bottom, from.right, from.bottom});
}

}  // namespace

void Compositor::compose(const backend::PixelBuffer &to, const Rect &area) {
  const Rect r = area.intersect({0, 0, to.width, to.height});
  if (r.empty() || !to.pixels) return;
  // Front to back, each window takes what it covers of what is left; the
  // desktop shows only in what none covers.
  uncovered_.assign(1, r);
  for (auto p = layout_.rbegin(); p != layout_.rend() && !uncovered_.empty(); ++p) {
    still_uncovered_.clear();
    for (const Rect &piece : uncovered_) {
      const Rect shown = p->rect.intersect(piece);
      if (!shown.empty()) copy_window(to, *p, shown);
      subtract(piece, p->rect, still_uncovered_);
    }
    uncovered_.swap(still_uncovered_);
  }
  for (const Rect &piece : uncovered_) fill_desktop(to, piece);
  for (ScreenOverlay *overlay : overlays_) overlay->draw(to, r);
}

void Compositor::copy_window(const backend::PixelBuffer &to, const Placed &window, const Rect &piece) const {
  const Framebuffer &fb = *window.framebuffer;
  for (int y = piece.top; y < piece.bottom; ++y) {
    const uint32_t *src = fb.row(y - window.rect.top) + (piece.left - window.rect.left);
    uint32_t *dst = to.row(y) + piece.left;
    // A window that draws straight into the buffer is there already.
    if (src != dst) std::copy(src, src + piece.width(), dst);
  }
}

void Compositor::fill_desktop(const backend::PixelBuffer &to, const Rect &piece) const {
  for (int y = piece.top; y < piece.bottom; ++y) std::fill(to.row(y) + piece.left, to.row(y) + piece.right, desktop_);
}

bool Compositor::screen_covered() const {
  const Rect screen = whole();
  const auto layout = current_layout();
  return std::any_of(layout.begin(), layout.end(), [&](const Placed &p) { return p.rect.intersect(screen) == screen; });
}

std::vector<backend::Surface> Compositor::surfaces() const {
  const WindowManager &wm = system_.windows();
  const Rect screen = whole();
  // The task bar shows a window under the program's icon: its first.
  const Win16ResourceTable *program = system_.resources().table(system_.program_instance());
  const Win16IconResource *icon = program && program->icon_count ? &program->icons[0] : nullptr;
  std::vector<backend::Surface> out;
  for (auto it = layout_.rbegin(); it != layout_.rend(); ++it) {
    Window *w = wm.get(it->id);
    if (!w) continue;
    backend::Surface s;
    s.id = it->id;
    s.bounds = area_of(it->rect);
    s.pixels = it->framebuffer->data();
    s.title = w->text;
    s.owner = w->owner;
    s.active = w->handle == wm.active();
    s.enabled = !w->is_disabled();
    s.covers_screen = it->rect.intersect(screen) == screen;
    s.caption_height = has_caption(*w) ? frame_width(*w) + kCaptionBar : 0;
    s.popup_menu = w->popup_menu;
    const Win16IconResource *own = w->cls && w->cls->icon ? system_.resources().icon(w->cls->icon) : nullptr;
    if (const Win16IconResource *shown = own ? own : icon; shown && shown->pixels) {
      s.icon = shown->pixels;
      s.icon_width = shown->width;
      s.icon_height = shown->height;
    }
    out.push_back(s);
  }
  return out;
}

Window *Compositor::lender() const {
  if (layout_.empty()) return nullptr;
  const Placed &front = layout_.back();
  if (!(front.rect == whole()) || front.framebuffer->width() != size_.width ||
      front.framebuffer->height() != size_.height)
    return nullptr;
  if (std::any_of(overlays_.begin(), overlays_.end(), [](const ScreenOverlay *o) { return o->showing(); }))
    return nullptr;
  return system_.windows().get(front.id);
}

bool Compositor::can_lend(const Window &window, const backend::PixelBuffer &frame) const {
  return frame.pixels && frame.lasting && frame.width == size_.width && frame.height == size_.height &&
         frame.pitch == frame.width && window.surface && window.surface->width() == frame.width &&
         window.surface->height() == frame.height;
}

Framebuffer *Compositor::lent_framebuffer() const {
  Window *w = lent_ ? system_.windows().get(lent_) : nullptr;
  // A window destroyed, or one that changed size, has its own pixels.
  return w && w->surface && w->surface->lent() ? w->surface.get() : nullptr;
}

void Compositor::lend(Window &window, const backend::PixelBuffer &frame) {
  window.surface->lend_to(frame.pixels);
  if (!window.surface->lent()) return;
  lent_ = window.handle;
  lent_pixels_ = frame.pixels;
  // The buffer now holds the window whole, which may not be what it showed.
  pending_.add(whole());
}

void Compositor::take_back() {
  if (Framebuffer *fb = lent_framebuffer()) fb->take_back();
  lent_ = 0;
  lent_pixels_ = nullptr;
}

void Compositor::lost_lent() {
  if (Framebuffer *fb = lent_framebuffer()) {
    fb->drop_lent();
    system_.windows().invalidate(lent_, nullptr, true);
    system_.windows().invalidate_frame(lent_);
  }
  lent_ = 0;
  lent_pixels_ = nullptr;
}

void Compositor::present_if_due(uint64_t now) {
  if (static_cast<double>(now) < next_present_) return;
  if (!refresh()) return;
  if (!lent_framebuffer()) {
    lent_ = 0;
    lent_pixels_ = nullptr;
  }
  Window *lender_now = lender();
  // Given back while the buffer is still the one last shown: what the
  // back-end does next may replace it.
  if (lent_ && (!lender_now || lender_now->handle != lent_)) take_back();
  auto windows = surfaces();
  const bool covered =
      std::any_of(windows.begin(), windows.end(), [](const backend::Surface &w) { return w.covers_screen; });
  for (FrameListener *listener : listeners_) listener->presenting(covered);
  backend::DisplayDriver &display = system_.backend().display();
  const backend::PixelBuffer frame = display.begin_frame(size_, windows);
  if (frame.pixels && frame.stale) pending_.add(whole());
  const bool lent_before = lent_ != 0;
  if (lent_ && !(frame.pixels == lent_pixels_ && frame.lasting && !frame.stale)) lost_lent();
  if (!lent_ && lender_now && can_lend(*lender_now, frame)) lend(*lender_now, frame);
  // The lent window's pixels moved: the back-end is told where they are.
  if (lent_before || lent_) windows = surfaces();
  std::vector<backend::Area> areas;
  areas.reserve(pending_.rects().size());
  for (const Rect &r : pending_) {
    // The lent window covers all, and is there already.
    if (!lent_) compose(frame, r);
    areas.push_back(area_of(r));
  }
  // What the back-end does with the frame may read the screen, which
  // takes what changes from here on for the next frame.
  pending_.clear();
  display.present(areas, windows);
  for (FrameListener *listener : listeners_) listener->presented(covered);
  // The next frame a period after this one; after an idle spell, a period
  // after now, so the frames never come faster than the display's rate.
  next_present_ += period_ms_;
  if (next_present_ < static_cast<double>(now)) next_present_ = static_cast<double>(now) + period_ms_;
}

std::optional<uint64_t> Compositor::next_due() const {
  if (pending_.empty()) return std::nullopt;
  return static_cast<uint64_t>(std::ceil(next_present_));
}

}  // namespace win16
