#include "controls/button.h"

#include <algorithm>

#include "gdi/painter.h"

namespace win16 {
namespace {

// BM_GETSTATE's bits beside the check state.
constexpr int kStateHighlight = 0x0004;
constexpr int kStateFocus = 0x0008;
// The gap between a check square and its text.
constexpr int kTextGap = 4;
constexpr UINT kCaptionFormat = DT_SINGLELINE | DT_VCENTER;

bool is_repeat(LPARAM key_data) { return (static_cast<uintptr_t>(key_data) & 0x40000000u) != 0; }

}  // namespace

Button::Button(HWND hwnd, const CREATESTRUCT &cs) : TextControl(hwnd, cs) {}

bool Button::is_push_button() const {
  int k = kind();
  return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON || k == BS_USERBUTTON || k == BS_OWNERDRAW;
}

bool Button::is_check_box() const {
  int k = kind();
  return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE;
}

bool Button::is_radio() const {
  int k = kind();
  return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON;
}

LRESULT Button::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCHITTEST:
      // Clicks on a group box reach the controls it frames.
      return is_group_box() ? HTTRANSPARENT : default_proc(msg, wParam, lParam);
    case WM_GETDLGCODE:
      return dialog_code();
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (press_mouse() && msg == WM_LBUTTONDBLCLK && is_radio()) notify(BN_DOUBLECLICKED);
      return 0;
    case WM_MOUSEMOVE:
      move_mouse(mouse_point(lParam));
      return 0;
    case WM_LBUTTONUP:
      release_mouse();
      return 0;
    case BM_GETCHECK:
      return check_;
    case BM_SETCHECK:
      set_check(wParam);
      return 0;
    case BM_GETSTATE:
      return state();
    case BM_SETSTATE:
      set_pushed(wParam != 0);
      return 0;
    case BM_SETSTYLE:
      set_kind(wParam & BS_TYPEMASK, LOWORD(lParam) != 0);
      return 0;
    default:
      return default_handling(msg, wParam, lParam);
  }
}

LRESULT Button::dialog_code() const {
  if (is_group_box()) return DLGC_STATIC;
  if (kind() == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (is_push_button()) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (is_radio()) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  return DLGC_BUTTON;
}

LRESULT Button::state() const { return check_ | (pushed_ ? kStateHighlight : 0) | (focused() ? kStateFocus : 0); }

void Button::set_check(int state) {
  if (!is_check_box() && !is_radio()) return;
  bool three_state = kind() == BS_3STATE || kind() == BS_AUTO3STATE;
  state = state == BST_INDETERMINATE && three_state ? BST_INDETERMINATE : (state ? BST_CHECKED : BST_UNCHECKED);
  if (state == check_) return;
  check_ = state;
  invalidate();
}

void Button::set_pushed(bool pushed) {
  if (pushed == pushed_) return;
  pushed_ = pushed;
  invalidate();
}

void Button::set_kind(int new_kind, bool redraw) {
  if (new_kind == kind()) return;
  DWORD s = (style() & ~static_cast<DWORD>(BS_TYPEMASK)) | static_cast<DWORD>(new_kind);
  SetWindowLong(hwnd(), GWL_STYLE, static_cast<LONG>(s));
  if (redraw) invalidate();
}

void Button::click() {
  switch (kind()) {
    case BS_AUTOCHECKBOX:
      set_check(check_ ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      set_check((check_ + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      set_check(BST_CHECKED);
      uncheck_group_siblings();
      break;
    default:
      break;
  }
  notify(BN_CLICKED);
}

void Button::uncheck_group_siblings() {
  auto starts_group = [](HWND w) { return (GetWindowLong(w, GWL_STYLE) & WS_GROUP) != 0; };
  HWND first = hwnd();
  while (!starts_group(first)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w != first && starts_group(w)) break;
    auto *other = window_object_as<Button>(w);
    if (w != hwnd() && other && other->kind() == BS_AUTORADIOBUTTON && other->check())
      SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

bool Button::press_mouse() {
  if (is_group_box() || !enabled()) return true;
  if (!take_focus()) return false;
  SetCapture(hwnd());
  mouse_down_ = true;
  set_pushed(true);
  return true;
}

void Button::move_mouse(Point p) {
  if (mouse_down_) set_pushed(client_rect().contains(p));
}

void Button::release_mouse() {
  if (!mouse_down_) return;
  mouse_down_ = false;
  ReleaseCapture();
  bool inside = pushed_;
  set_pushed(false);
  if (inside) click();
}

void Button::key_down(WPARAM vk, LPARAM key_data) {
  if (vk != VK_SPACE || is_group_box() || !enabled() || mouse_down_ || is_repeat(key_data)) return;
  key_down_ = true;
  set_pushed(true);
}

void Button::key_up(WPARAM vk) {
  if (vk != VK_SPACE || !key_down_) return;
  key_down_ = false;
  set_pushed(false);
  click();
}

void Button::cancel_tracking() {
  if (mouse_down_ && GetCapture() == hwnd()) ReleaseCapture();
  mouse_down_ = false;
  key_down_ = false;
  set_pushed(false);
}

Rect Button::caption_size(HDC hdc) const {
  RECT measured = {0, 0, 0, 0};
  DrawText(hdc, text().c_str(), static_cast<int>(text().size()), &measured, kCaptionFormat | DT_CALCRECT);
  return Rect::from(measured);
}

void Button::draw_caption(HDC hdc, const Rect &where, const Rect &bounds) const {
  RECT api = where.to_api();
  DrawText(hdc, text().c_str(), static_cast<int>(text().size()), &api, kCaptionFormat | DT_LEFT);
  if (focused() && !text().empty()) painter::focus_rect(hdc, where.inflate(1, 1).intersect(bounds));
}

void Button::paint() {
  PaintDc dc(hwnd(), draw_font());
  HDC hdc = dc.get();
  if (!hdc) return;
  Rect client = client_rect();
  if (is_group_box())
    paint_group_box(hdc, client);
  else if (is_push_button())
    paint_push_button(hdc, client);
  else
    paint_check_or_radio(hdc, client);
}

void Button::paint_push_button(HDC hdc, const Rect &client) {
  HBRUSH background = parent_colors(hdc, CTLCOLOR_BTN, COLOR_BTNFACE);
  RECT all = client.to_api();
  FillRect(hdc, &all, background);
  Rect face = painter::push_button(hdc, client, pushed_, kind() == BS_DEFPUSHBUTTON);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  Rect caption = caption_size(hdc);
  draw_caption(hdc,
               caption.offset(face.left + (face.width() - caption.width()) / 2,
                              face.top + (face.height() - caption.height()) / 2),
               face);
}

void Button::paint_check_or_radio(HDC hdc, const Rect &client) {
  HBRUSH background = parent_colors(hdc, CTLCOLOR_BTN);
  RECT all = client.to_api();
  FillRect(hdc, &all, background);
  const int size = is_radio() ? painter::kRadioButtonSize : painter::kCheckBoxSize;
  bool left_text = (style() & BS_LEFTTEXT) != 0;
  int box_x = left_text ? client.right - size : client.left;
  Rect box = Rect::from_size(box_x, client.top + (client.height() - size) / 2, size, size);
  if (is_radio())
    painter::radio_button(hdc, box, check_ != 0, pushed_, !enabled());
  else
    painter::check_box(hdc, box, check_, pushed_, !enabled());
  if (!enabled()) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  Rect caption = caption_size(hdc);
  int x = left_text ? std::max(client.left, box.left - kTextGap - caption.width()) : box.right + kTextGap;
  draw_caption(hdc, caption.offset(x, client.top + (client.height() - caption.height()) / 2), client);
}

void Button::paint_group_box(HDC hdc, const Rect &client) {
  // The inside is left alone: the controls within the frame show through.
  // Only the caption's band is cleared, for a caption that got shorter.
  HBRUSH background = parent_colors(hdc, CTLCOLOR_BTN);
  RECT band = Rect{client.left, client.top, client.right, client.top + line_height(hdc)}.to_api();
  FillRect(hdc, &band, background);
  painter::group_box(hdc, client, text(), !enabled());
}

}  // namespace win16
