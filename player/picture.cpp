#include "player/picture.h"

#include <algorithm>

namespace player {

Picture::Picture(int width, int height, std::vector<uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
  pixels_.resize(static_cast<size_t>(width) * height);
  changed_rows_.resize(static_cast<size_t>(height));
  info_.header.biSize = sizeof(BITMAPINFOHEADER);
  info_.header.biWidth = width;
  info_.header.biHeight = -height;  // rows top first, as the decoder writes them
  info_.header.biPlanes = 1;
  info_.header.biBitCount = 8;
  info_.header.biCompression = BI_RGB;
  info_.header.biClrUsed = 256;
  for (int i = 0; i < 256; ++i) info_.indices[i] = static_cast<uint16_t>(i);
  // Entries are reserved for animation, so that palette changes go through
  // AnimatePalette as on a palette display.
  struct {
    WORD version;
    WORD count;
    PALETTEENTRY entries[256];
  } logical{0x300, 256, {}};
  for (PALETTEENTRY &e : logical.entries) e = {0, 0, 0, PC_RESERVED};
  palette_ = CreatePalette(reinterpret_cast<const LOGPALETTE *>(&logical));
  window_ = GetActiveWindow();
}

Picture::~Picture() {
  if (palette_) DeleteObject(palette_);
}

void Picture::set_palette(const oa::Palette &palette) {
  PALETTEENTRY entries[256];
  for (int i = 0; i < 256; ++i) entries[i] = {palette[i].r, palette[i].g, palette[i].b, PC_RESERVED};
  AnimatePalette(palette_, 0, 256, entries);
  // Colours already on the screen keep theirs; the whole picture is drawn again.
  touch_all();
}

void Picture::touch(oa::Rows rows) {
  const int first = std::max(rows.first, 0), last = std::min(rows.last, height_);
  if (first >= last) return;
  std::fill(changed_rows_.begin() + first, changed_rows_.begin() + last, 1);
  changed_columns(rows.left, rows.right);
}

void Picture::changed_columns(int left, int right) {
  left = std::max(left, 0);
  right = std::min(right, width_);
  if (left >= right) return;
  if (left_ >= right_) {
    left_ = left;
    right_ = right;
  } else {
    left_ = std::min(left_, left);
    right_ = std::max(right_, right);
  }
}

HWND Picture::target() {
  if (!window_ || !IsWindow(window_)) window_ = GetActiveWindow();
  return window_;
}

namespace {

BOOL CALLBACK add_monitor(HMONITOR, HDC, LPRECT part, LPARAM data) {
  auto *parts = reinterpret_cast<Picture::Places *>(data);
  if (parts->count < Picture::kMaxPlaces) parts->rects[parts->count++] = *part;
  return TRUE;
}

bool same(const Picture::Places &a, const Picture::Places &b) {
  if (a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i)
    if (!EqualRect(&a.rects[i], &b.rects[i])) return false;
  return true;
}

}  // namespace

Picture::Places Picture::places_in(HWND hwnd, HDC dc) const {
  // The parts of the monitors that the client area holds, in its own
  // coordinates; a window on no monitor at all still shows it over itself.
  Places parts;
  EnumDisplayMonitors(dc, nullptr, add_monitor, reinterpret_cast<LPARAM>(&parts));
  if (parts.count == 0) {
    GetClientRect(hwnd, &parts.rects[0]);
    parts.count = 1;
  }
  Places out;
  for (int i = 0; i < parts.count; ++i) {
    const RECT &part = parts.rects[i];
    const int pw = part.right - part.left, ph = part.bottom - part.top;
    const int scale = std::max(1, std::min(pw / width_, ph / height_));
    const int w = width_ * scale, h = height_ * scale;
    const int x = part.left + (pw - w) / 2, y = part.top + (ph - h) / 2;
    out.rects[out.count++] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w),
                              static_cast<int16_t>(y + h)};
  }
  return out;
}

namespace {
// Whether something lies over the window: another window active over it,
// or a window of its own (a box) shown inside it.
bool covered(HWND hwnd) {
  if (GetActiveWindow() != hwnd) return true;
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) return true;
  return false;
}
}  // namespace

bool Picture::painted_under(HWND hwnd) {
  // No message tells the player that the window painted itself (it is
  // not the window's procedure); what it can see is that something lay
  // over it, and a paint still due. The whole picture is drawn at each
  // show from the one after the window is uncovered until no paint is
  // left to come, so that the paint cannot wipe it afterwards.
  if (covered(hwnd)) {
    covered_ = true;
    return false;
  }
  RECT due;
  const bool paint_due = GetUpdateRect(hwnd, &due, FALSE) != 0;
  const bool whole = covered_ || paint_due;
  covered_ = paint_due;
  return whole;
}

void Picture::show() {
  HWND hwnd = target();
  if (!hwnd) return;
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  const Places places = places_in(hwnd, dc);
  const bool moved = !same(places, drawn_);
  // New places (the window or the monitors changed): all of it, on
  // black, even when the animation itself has nothing new to show.
  if (moved) clear_on(dc);
  if (painted_under(hwnd) || moved) touch_all();
  const auto first_changed = std::find(changed_rows_.begin(), changed_rows_.end(), 1);
  if (first_changed == changed_rows_.end()) {
    ReleaseDC(hwnd, dc);
    return;
  }
  // Rows marked with no columns said: all of them.
  if (left_ >= right_) changed_columns(0, width_);
  HPALETTE previous = SelectPalette(dc, palette_, FALSE);
  RealizePalette(dc);
  // Each band of changed rows is drawn; bands with only a few unchanged
  // rows between them are drawn as one, as a call costs more than the rows.
  constexpr int kJoinRows = 8;
  int row = static_cast<int>(first_changed - changed_rows_.begin());
  while (row < height_) {
    // A band from a changed row to the last changed one before a gap of
    // kJoinRows unchanged rows or the bottom.
    int last = row + 1, next = row + 1;
    for (; next < height_ && next - last < kJoinRows; ++next)
      if (changed_rows_[next]) last = next + 1;
    draw_rows(dc, places, row, last);
    row = next;
    while (row < height_ && !changed_rows_[row]) ++row;
  }
  std::fill(changed_rows_.begin(), changed_rows_.end(), 0);
  left_ = right_ = 0;
  if (previous) SelectPalette(dc, previous, FALSE);
  ReleaseDC(hwnd, dc);
  drawn_ = places;
}

void Picture::draw_rows(HDC dc, const Places &places, int first, int last) {
  const int rows = last - first, columns = right_ - left_;
  for (int i = 0; i < places.count; ++i) {
    const RECT &place = places.rects[i];
    const int scale = (place.right - place.left) / width_;
    StretchDIBits(dc, place.left + left_ * scale, place.top + first * scale, columns * scale, rows * scale, left_,
                  first, columns, rows, pixels_.data(), reinterpret_cast<const BITMAPINFO *>(&info_), DIB_PAL_COLORS,
                  SRCCOPY);
  }
}

void Picture::clear_on(HDC dc) {
  for (int i = 0; i < drawn_.count; ++i)
    FillRect(dc, &drawn_.rects[i], static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  drawn_.count = 0;
}

void Picture::clear() {
  if (drawn_.count == 0) return;
  HWND hwnd = target();
  HDC dc = hwnd ? GetDC(hwnd) : 0;
  if (!dc) {
    drawn_.count = 0;
    return;
  }
  clear_on(dc);
  ReleaseDC(hwnd, dc);
}

}  // namespace player
