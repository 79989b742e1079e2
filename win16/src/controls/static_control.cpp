/*
 * Shows text, an icon or a rectangle, as the type bits of the style say. For an icon, the
 * constructor works out a resource id, WM_CREATE loads the icon by that id or else by the text,
 * and STM_SETICON can replace it later. Painting reads the current icon_ and text each time, and
 * messages not handled here go on to TextControl.
 */
#include "controls/static_control.h"

#include <cstdlib>

namespace win16 {
namespace {

// An icon's name in a dialog template: "#100", or 0xFF and the id's word.
WORD icon_id_from_text(std::string_view name) {
  if (name.size() >= 3 && static_cast<unsigned char>(name[0]) == 0xFF)
    return static_cast<WORD>(static_cast<unsigned char>(name[1]) | static_cast<unsigned char>(name[2]) << 8);
  if (name.size() >= 2 && name[0] == '#') {
    char *end = nullptr;
    std::string digits(name.substr(1));
    unsigned long id = std::strtoul(digits.c_str(), &end, 10);
    // "#100" gives 100. "#12a" stops at the letter and "#70000" does not fit a WORD, so both end
    // as 0, which create takes to mean that the text itself is the name.
    if (end && *end == '\0' && id <= 0xFFFF) return static_cast<WORD>(id);
  }
  return 0;
}

}  // namespace

StaticControl::StaticControl(HWND hwnd, const CREATESTRUCT &cs) : TextControl(hwnd, cs) {
  // The id is in the pointer's own value here, so it is taken by a cast and never dereferenced.
  // This holds for any kind of control, though only create for an SS_ICON uses it.
  if (cs.lpszName && IS_INTRESOURCE(cs.lpszName))
    icon_id_ = static_cast<WORD>(reinterpret_cast<uintptr_t>(cs.lpszName));
  else if ((cs.style & SS_TYPEMASK) == SS_ICON)
    icon_id_ = icon_id_from_text(text());
}

LRESULT StaticControl::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      create();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_SETICON:
      return set_icon(static_cast<HICON>(wParam));
    case STM_GETICON:
      return icon_;
    default:
      return default_handling(msg, wParam, lParam);
  }
}

void StaticControl::create() {
  if (kind() != SS_ICON) return;
  auto instance = static_cast<HINSTANCE>(GetWindowWord(hwnd(), GWW_HINSTANCE));
  // An id goes before the text. With neither, icon_ stays 0, the control keeps its size and paint
  // only fills the background.
  icon_ = icon_id_ ? LoadIcon(instance, MAKEINTRESOURCE(icon_id_))
                   : (text().empty() ? 0 : LoadIcon(instance, text().c_str()));
  if (icon_) fit_icon();
}

void StaticControl::fit_icon() {
  // SWP_NOMOVE makes the zero position ignored, so only the size changes.
  SetWindowPos(hwnd(), 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HICON StaticControl::set_icon(HICON icon) {
  // The replaced handle goes back to the caller and is not destroyed here. Setting the same icon
  // again neither resizes nor repaints.
  HICON previous = icon_;
  if (icon == icon_) return previous;
  icon_ = icon;
  // An icon set later sizes the control as one named by the template does,
  // so a template may leave an icon control without a size of its own.
  if (icon_) fit_icon();
  // Needed for a null icon too, since the old one has to be painted over.
  invalidate();
  return previous;
}

UINT StaticControl::text_format() const {
  // Without DT_NOPREFIX, DrawText takes "&" as the mark of an underlined letter.
  UINT format = (style() & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  switch (kind()) {
    case SS_CENTER:
      return format | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
    case SS_RIGHT:
      return format | DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
    case SS_LEFTNOWORDWRAP:
      return format | DT_LEFT | DT_EXPANDTABS;
    case SS_SIMPLE:
      return format | DT_LEFT | DT_SINGLELINE;
    default:
      return format | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
  }
}

void StaticControl::paint() {
  PaintDc dc(hwnd(), draw_font());
  HDC hdc = dc.get();
  if (!hdc) return;
  Rect client = client_rect();
  switch (kind()) {
    case SS_ICON: {
      HBRUSH background = parent_colors(hdc, CTLCOLOR_STATIC);
      RECT all = client.to_api();
      // The whole client area is filled even when there is no icon, which is what removes a
      // previous one.
      FillRect(hdc, &all, background);
      if (icon_) DrawIcon(hdc, 0, 0, icon_);
      break;
    }
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
      paint_rect(hdc, client);
      break;
    default:
      paint_text(hdc, client);
      break;
  }
}

void StaticControl::paint_text(HDC hdc, const Rect &client) {
  HBRUSH background = parent_colors(hdc, CTLCOLOR_STATIC);
  RECT all = client.to_api();
  FillRect(hdc, &all, background);
  // This comes after parent_colors, so that grey replaces any text colour set there.
  if (!enabled()) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(hdc, text().c_str(), static_cast<int>(text().size()), &all, text_format());
}

void StaticControl::paint_rect(HDC hdc, const Rect &client) {
  // The white kinds keep this first value; the black and grey ones replace it below. All are
  // system colours, so an SS_BLACKRECT has the window frame's colour, whatever that is set to.
  int color = COLOR_WINDOW;
  int k = kind();
  if (k == SS_BLACKRECT || k == SS_BLACKFRAME) color = COLOR_WINDOWFRAME;
  if (k == SS_GRAYRECT || k == SS_GRAYFRAME) color = COLOR_BACKGROUND;
  RECT all = client.to_api();
  if (k == SS_BLACKRECT || k == SS_GRAYRECT || k == SS_WHITERECT)
    FillRect(hdc, &all, GetSysColorBrush(color));
  else
    FrameRect(hdc, &all, GetSysColorBrush(color));
}

}  // namespace win16
