// The edit control's painting: its lines, the selection in the highlight
// colours, and the caret as a one-pixel bar.
#include "controls/edit.h"

namespace win16 {

// The order matters: background, then text, then the caret, which inverts what is already drawn
// beneath it.
void Edit::paint() {
  PaintDc dc(hwnd(), draw_font());
  HDC hdc = dc.get();
  if (!hdc) return;
  HBRUSH background = parent_colors(hdc, CTLCOLOR_EDIT);
  Rect client = client_rect();
  Rect field = client;
  RECT all = field.to_api();
  FillRect(hdc, &all, background);
  // SetTextColor answers the colour the parent chose.
  COLORREF color = SetTextColor(hdc, 0);
  if (!enabled()) color = GetSysColor(COLOR_GRAYTEXT);
  SetTextColor(hdc, color);
  SetBkMode(hdc, TRANSPARENT);

  Rect area = format_rect();
  int saved = SaveDC(hdc);
  // The narrower clip serves the lines only. It is undone before the caret is drawn, since a caret
  // at area.right lies outside it but still inside the client area.
  IntersectClipRect(hdc, area.left, client.top, area.right, client.bottom);
  // One row more than fits whole, for a line cut off at the bottom.
  size_t rows = static_cast<size_t>(visible_lines()) + 1;
  for (size_t line = top_line_; line < layout_.line_count() && line < top_line_ + rows; ++line)
    paint_line(hdc, line, area.top + static_cast<int>(line - top_line_) * line_height_, color);
  RestoreDC(hdc, saved);

  size_t line = caret_line();
  if (focused() && line >= top_line_ && line < top_line_ + rows) {
    int x = area.left - scroll_x_ + layout_.x_of(text_, line, caret_);
    int y = area.top + static_cast<int>(line - top_line_) * line_height_;
    if (x >= field.left && x < field.right) PatBlt(hdc, x, y, 1, line_height_, DSTINVERT);
  }
}

void Edit::paint_line(HDC hdc, size_t line, int y, COLORREF text_color) const {
  const EditLine &l = layout_.lines()[line];
  size_t start = l.start, end = l.start + l.length;
  bool show_selection = anchor_ != caret_ && (focused() || (style() & ES_NOHIDESEL));
  // The clamps split the line into before, selected and after. For a line from 10 to 20 and
  // selection 5 to 15, a is 10 and b is 15, so the first run is empty. With no selection to show,
  // both are end and the first run draws it all.
  size_t a = show_selection ? std::clamp(sel_min(), start, end) : end;
  size_t b = show_selection ? std::clamp(sel_max(), start, end) : end;
  paint_run(hdc, line, start, a, y, false);
  paint_run(hdc, line, a, b, y, true);
  // The selected run left the highlight text colour set; the rest of this line and the lines after
  // it need the normal one.
  SetTextColor(hdc, text_color);
  paint_run(hdc, line, b, end, y, false);
}

void Edit::paint_run(HDC hdc, size_t line, size_t from, size_t to, int y, bool selected) const {
  if (from >= to) return;
  int origin = format_rect().left - scroll_x_;
  int x = layout_.x_of(text_, line, from);
  if (selected) {
    // The bar is measured from the layout, so it also covers tabs, for which no text is drawn.
    RECT r = Rect{origin + x, y, origin + layout_.x_of(text_, line, to), y + line_height_}.to_api();
    FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  char mask = masked() ? password_char_ : 0;
  std::string shown;
  int run_x = x;
  // Characters between tabs go out in one call, starting at run_x.
  auto flush = [&] {
    if (!shown.empty()) TextOut(hdc, origin + run_x, y, shown.data(), static_cast<int>(shown.size()));
    shown.clear();
  };
  for (size_t i = from; i < to; ++i) {
    char c = text_[i];
    if (c == '\t' && !mask) {
      flush();
      x += layout_.advance(c, x);
      run_x = x;
      continue;
    }
    shown.push_back(mask ? mask : c);
    x += layout_.advance(c, x);
  }
  flush();
}

}  // namespace win16
