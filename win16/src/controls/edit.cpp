#include "controls/edit.h"

namespace win16 {

Edit::Edit(HWND hwnd, const CREATESTRUCT &cs) : Control(hwnd) {
  if (cs.lpszName && !IS_INTRESOURCE(cs.lpszName)) text_ = cs.lpszName;
  if (cs.style & ES_PASSWORD) password_char_ = '*';
  if ((cs.style & ES_MULTILINE) && (cs.style & WS_VSCROLL)) vbar_.emplace(hwnd, this);
}

Edit::~Edit() { forget(text_); }

void Edit::forget(std::string &text) const {
  if (!password_char_) return;
  volatile char *p = text.data();
  for (size_t i = 0; i < text.capacity(); ++i) p[i] = 0;
}

LRESULT Edit::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      return nc_create(wParam, lParam);
    case WM_CREATE:
      relayout();
      return 0;
    case WM_SIZE:
      relayout();
      scroll_to_caret();
      invalidate();
      return 0;
    case WM_GETDLGCODE:
      return dialog_code(lParam);
    case WM_SETTEXT:
      set_text(text_in(lParam));
      return TRUE;
    case WM_GETTEXT:
      return copy_text_out(text_, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(text_.size());
    case WM_LBUTTONDOWN:
      mouse_down(mouse_point(lParam), (wParam & MK_SHIFT) != 0);
      return 0;
    case WM_LBUTTONDBLCLK:
      select_word(mouse_point(lParam));
      return 0;
    case WM_MOUSEMOVE:
      mouse_move(mouse_point(lParam));
      return 0;
    case WM_LBUTTONUP:
      mouse_up();
      return 0;
    case WM_VSCROLL:
      if (vbar_) vbar_->scrolled();
      vscroll(wParam, static_cast<int16_t>(LOWORD(lParam)));
      return 0;
    case WM_NCLBUTTONDOWN:
      if (!vbar_ || !enabled()) return default_proc(msg, wParam, lParam);
      vbar_->press(wParam, lParam);
      return 0;
    case EM_GETSEL:
      return MAKELONG(sel_min(), sel_max());
    case EM_SETSEL: {
      // Positions are unsigned words; past the end means the end.
      size_t a = snap(LOWORD(lParam)), b = snap(HIWORD(lParam));
      set_selection(std::min(a, b), std::max(a, b));
      return 0;
    }
    case EM_REPLACESEL:
      replace_selection(text_in(lParam), false);
      return 0;
    case EM_GETRECT:
      if (auto *r = reinterpret_cast<RECT *>(lParam)) *r = format_rect().to_api();
      return 0;
    case EM_SCROLL:
      if (multiline()) vscroll(wParam, 0);
      return TRUE;
    case EM_GETMODIFY:
      return modified_;
    case EM_SETMODIFY:
      modified_ = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(layout_.line_count());
    case EM_LINEINDEX:
      return line_index(static_cast<int16_t>(wParam));
    case EM_LINELENGTH:
      return line_length(static_cast<int16_t>(wParam));
    case EM_LINEFROMCHAR:
      return line_from_char(static_cast<int16_t>(wParam));
    case EM_GETLINE:
      return get_line(static_cast<int16_t>(wParam), lParam);
    case EM_GETFIRSTVISIBLELINE:
      return multiline() ? static_cast<LRESULT>(top_line_) : static_cast<LRESULT>(layout_.pos_at(text_, 0, scroll_x_));
    case EM_LIMITTEXT:
      set_limit(wParam ? wParam : kMaximumLimit);
      return 0;
    case EM_CANUNDO:
    case EM_UNDO:
      return FALSE;
    case EM_SETPASSWORDCHAR:
      set_password_char(static_cast<char>(wParam));
      return TRUE;
    case EM_GETPASSWORDCHAR:
      return static_cast<unsigned char>(password_char_);
    case EM_SETREADONLY:
      set_read_only(wParam != 0);
      return TRUE;
    default:
      return default_handling(msg, wParam, lParam);
  }
}

void Edit::focus_changed() {
  invalidate();
  notify(focused() ? EN_SETFOCUS : EN_KILLFOCUS);
}

void Edit::font_changed(bool redraw) {
  widths_known_ = false;
  relayout();
  scroll_to_caret();
  if (redraw) invalidate();
}

LRESULT Edit::nc_create(WPARAM wParam, LPARAM lParam) {
  // The window manager keeps no copy of an edit's text: that stays here.
  if (!lParam) return default_proc(WM_NCCREATE, wParam, lParam);
  CREATESTRUCT cs = *reinterpret_cast<const CREATESTRUCT *>(lParam);
  cs.lpszName = nullptr;
  return default_proc(WM_NCCREATE, wParam, reinterpret_cast<LPARAM>(&cs));
}

// ---- text and selection ----

void Edit::set_text(std::string_view text) {
  if (text != text_ || anchor_ || caret_ || scroll_x_ || top_line_) {
    forget(text_);
    text_ = text;
    anchor_ = caret_ = 0;
    scroll_x_ = 0;
    top_line_ = 0;
    relayout();
    invalidate();
  }
  modified_ = false;
  changed();
}

void Edit::replace_selection(std::string_view text, bool by_user) {
  if (by_user && read_only()) {
    MessageBeep(0);
    return;
  }
  size_t a = sel_min(), b = sel_max();
  size_t kept = text_.size() - (b - a);
  std::string insert(text);
  bool full = kept + insert.size() > limit_;
  if (full && by_user) return refuse(true);
  if (full) {
    // A program's insertion is cut to the room left, never between CR and LF.
    insert.resize(limit_ > kept ? limit_ - kept : 0);
    if (multiline() && !insert.empty() && insert.back() == '\r') insert.pop_back();
  }
  std::string candidate = text_;
  candidate.replace(a, b - a, insert);
  forget(insert);
  if (!insert.empty() && !fits(candidate)) {
    forget(candidate);
    return refuse(by_user);
  }
  bool change = a != b || !insert.empty();
  if (change) {
    forget(text_);
    text_ = std::move(candidate);
    anchor_ = caret_ = a + insert.size();
    modified_ = true;
    relayout();
    scroll_to_caret();
    invalidate();
  }
  forget(candidate);
  if (full && !notify(EN_MAXTEXT)) return;
  if (change) changed();
}

void Edit::refuse(bool beep) {
  if (beep) MessageBeep(0);
  notify(EN_MAXTEXT);
}

void Edit::erase(size_t from, size_t to) {
  if (from >= to) return;
  text_.erase(from, to - from);
  if (password_char_) {
    // What the erase moved down still lies past the new end.
    volatile char *p = text_.data();
    for (size_t i = text_.size() + 1; i < text_.capacity(); ++i) p[i] = 0;
  }
  anchor_ = caret_ = from;
  modified_ = true;
  relayout();
  scroll_to_caret();
  invalidate();
  changed();
}

bool Edit::fits(std::string_view candidate) const {
  Rect area = format_rect();
  if (!multiline()) {
    if (style() & ES_AUTOHSCROLL) return true;
    EditLayout trial = layout_;
    trial.reflow(candidate, false, 0);
    return trial.widest(candidate) <= area.width();
  }
  if (style() & ES_AUTOVSCROLL) return true;
  EditLayout trial = layout_;
  trial.reflow(candidate, true, wraps() ? area.width() : 0);
  return trial.line_count() <= 1 || static_cast<int>(trial.line_count()) * line_height_ <= area.height();
}

void Edit::changed() {
  if (notify(EN_UPDATE)) notify(EN_CHANGE);
}

size_t Edit::snap(size_t pos) const {
  pos = std::min(pos, text_.size());
  // A caret never stands between the two characters of a line break.
  if (pos > 0 && pos < text_.size() && text_[pos - 1] == '\r' && text_[pos] == '\n') --pos;
  return pos;
}

void Edit::set_selection(size_t anchor, size_t caret, bool scroll) {
  anchor = snap(anchor);
  caret = snap(caret);
  if (anchor != anchor_ || caret != caret_) {
    anchor_ = anchor;
    caret_ = caret;
    invalidate();
  }
  if (scroll) scroll_to_caret();
}

void Edit::set_password_char(char c) {
  if (c == password_char_) return;
  password_char_ = c;
  DWORD s = style();
  s = c ? (s | ES_PASSWORD) : (s & ~static_cast<DWORD>(ES_PASSWORD));
  SetWindowLong(hwnd(), GWL_STYLE, static_cast<LONG>(s));
  relayout();
  scroll_to_caret();
  invalidate();
}

void Edit::set_read_only(bool read_only_now) {
  if (read_only_now == read_only()) return;
  DWORD s = style();
  s = read_only_now ? (s | ES_READONLY) : (s & ~static_cast<DWORD>(ES_READONLY));
  SetWindowLong(hwnd(), GWL_STYLE, static_cast<LONG>(s));
  invalidate();
}

LRESULT Edit::dialog_code(LPARAM msg) const {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  // In a dialog Enter presses the default button; a multi-line edit keeps
  // it for a new line only with ES_WANTRETURN, or as Ctrl+Enter.
  const auto *m = reinterpret_cast<const MSG *>(msg);
  bool enter = m && (m->message == WM_KEYDOWN || m->message == WM_CHAR) && m->wParam == VK_RETURN;
  if (!enter || !multiline()) return code;
  bool wanted = (style() & ES_WANTRETURN) || GetKeyState(VK_CONTROL) < 0;
  return wanted ? code | DLGC_WANTMESSAGE : code;
}

}  // namespace win16
