// The list box's painting: its lines, the selected one in the highlight
// colours, and the focus frame on the caret line.
#include "controls/list_box.h"
#include "gdi/painter.h"

namespace win16 {
namespace {

// The gap between a line's left edge and its text.
constexpr int kTextMargin = 2;

}  // namespace

void ListBox::paint() {
  PaintDc dc(hwnd(), draw_font());
  HDC hdc = dc.get();
  if (!hdc || !redraw_) return;
  HBRUSH background = parent_colors(hdc, CTLCOLOR_LISTBOX);
  COLORREF color = SetTextColor(hdc, 0);
  if (!enabled()) color = GetSysColor(COLOR_GRAYTEXT);
  SetBkMode(hdc, TRANSPARENT);
  Rect area = list_area();
  RECT all = area.to_api();
  FillRect(hdc, &all, background);
  int saved = SaveDC(hdc);
  IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
  std::vector<int16_t> stops = tab_stops_in_pixels();
  for (int i = top_; i < count() && item_rect(i).top < area.bottom; ++i) paint_item(hdc, i, color, stops);
  if (focused() && valid(caret_)) painter::focus_rect(hdc, item_rect(caret_));
  RestoreDC(hdc, saved);
}

void ListBox::paint_item(HDC hdc, int index, COLORREF text_color, const std::vector<int16_t> &stops) const {
  Rect r = item_rect(index);
  bool selected = index == selection_;
  if (selected) {
    RECT api = r.to_api();
    FillRect(hdc, &api, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_color);
  const std::string &text = items_[static_cast<size_t>(index)].text;
  int x = r.left + kTextMargin;
  if (style() & LBS_USETABSTOPS)
    TabbedTextOut(hdc, x, r.top, text.c_str(), static_cast<int>(text.size()), static_cast<int>(stops.size()),
                  stops.data(), x);
  else
    TextOut(hdc, x, r.top, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace win16
