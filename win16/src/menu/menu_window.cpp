#include "menu/menu_window.h"

#include <algorithm>

#include "gdi/painter.h"
#include "menu/menus.h"
#include "system.h"
#include "window/window_manager.h"
#include "win16/gdi.h"

namespace win16 {

namespace {

constexpr char kMenuClass[] = "#32768";
// Room left of the text (for a check mark) and right of it, and between a
// label and its accelerator.
constexpr int kLeftMargin = 12;
constexpr int kRightMargin = 12;
constexpr int kAcceleratorGap = 16;
constexpr int kItemPadding = 2;

const Menu *menu_of(const MenuWindow &mw) { return System::get().menus().get(mw.menu); }

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  MenuWindow *mw = menu_window(hwnd);
  const Menu *menu = mw ? menu_of(*mw) : nullptr;
  RECT client{};
  GetClientRect(hwnd, &client);
  if (dc && menu) {
    painter::menu_frame(dc, Rect::from(client));
    for (size_t i = 0; i < mw->items.size() && i < menu->items.size(); ++i) {
      const MenuItem &item = menu->items[i];
      const Rect &r = mw->items[i];
      if (item.is_separator()) {
        painter::menu_separator(dc, r);
      } else {
        painter::menu_item(dc, r, item.text, mw->text_left, mw->text_right, static_cast<int>(i) == mw->selected,
                           item.is_unavailable());
      }
    }
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK menu_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the painting covers every pixel
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Lays the items out down the window; returns the window's size.
Point lay_out(HWND popup, MenuWindow &mw, const Menu &menu) {
  HDC dc = GetDC(popup);
  int label = 0;
  int accelerator = 0;
  int line = 0;
  std::vector<int> heights;
  for (const MenuItem &item : menu.items) {
    painter::MenuTextSize size = painter::menu_text_size(dc, item.is_separator() ? "" : item.text);
    label = std::max(label, size.label);
    accelerator = std::max(accelerator, size.accelerator);
    line = std::max(line, size.height + kItemPadding);
  }
  ReleaseDC(popup, dc);
  const int inner_width = kLeftMargin + label + (accelerator ? kAcceleratorGap + accelerator : 0) + kRightMargin;
  int y = 1;
  mw.items.clear();
  for (const MenuItem &item : menu.items) {
    const int height = item.is_separator() ? line / 2 : line;
    mw.items.push_back({1, y, 1 + inner_width, y + height});
    y += height;
  }
  mw.text_left = 1 + kLeftMargin;
  mw.text_right = 1 + inner_width - kRightMargin;
  return {inner_width + 2 + painter::kMenuShadow, y + 1 + painter::kMenuShadow};
}

// The shadow's outer corners show what is under the menu, as a shadow
// falls: taken from the screen once, as it is when the menu opens.
void take_shadow_corners(HWND popup) {
  WindowManager &wm = System::get().windows();
  Window *w = wm.get(popup);
  if (!w || !w->surface) return;
  const backend::PixelView screen = wm.compositor().image();
  const int width = w->rect.width();
  const int height = w->rect.height();
  const int s = painter::kMenuShadow;
  const Rect corners[] = {{width - s, 0, width, s}, {0, height - s, s, height}};
  for (const Rect &c : corners) {
    for (int y = c.top; y < c.bottom; ++y) {
      for (int x = c.left; x < c.right; ++x) {
        const int sx = w->rect.left + x;
        const int sy = w->rect.top + y;
        if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) continue;
        w->surface->set(x, y, screen.at(sx, sy));
      }
    }
  }
}

}  // namespace

void register_menu_class() {
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = menu_proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kMenuClass;
  RegisterClass(&wc);
}

MenuWindow *menu_window(HWND popup) { return window_object_as<MenuWindow>(popup); }

HWND open_menu_window(HMENU handle, HWND owner, Point at, UINT align) {
  const Menu *menu = System::get().menus().get(handle);
  if (!menu) return 0;
  HWND popup =
      CreateWindowEx(WS_EX_TOPMOST, kMenuClass, "", WS_POPUP | WS_DISABLED, at.x, at.y, 0, 0, owner, 0, 0, nullptr);
  if (!popup) return 0;
  auto object = std::make_unique<MenuWindow>();
  MenuWindow &mw = *object;
  mw.menu = handle;
  attach_window_object(popup, std::move(object));
  if (Window *w = System::get().windows().get(popup)) w->popup_menu = true;
  const Point size = lay_out(popup, mw, *menu);
  if (align & TPM_RIGHTALIGN)
    at.x -= size.x;
  else if (align & TPM_CENTERALIGN)
    at.x -= size.x / 2;
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  at.x = std::max(0, std::min(at.x, screen_width - size.x));
  at.y = std::max(0, std::min(at.y, screen_height - size.y));
  SetWindowPos(popup, 0, at.x, at.y, size.x, size.y, SWP_NOZORDER | SWP_NOACTIVATE);
  take_shadow_corners(popup);
  ShowWindow(popup, SW_SHOWNA);
  UpdateWindow(popup);
  return IsWindow(popup) ? popup : 0;
}

int menu_item_at(HWND popup, Point screen) {
  MenuWindow *mw = menu_window(popup);
  if (!mw) return -1;
  const Point at = System::get().windows().screen_to_client(popup, screen);
  for (size_t i = 0; i < mw->items.size(); ++i)
    if (mw->items[i].contains(at)) return static_cast<int>(i);
  return -1;
}

void select_menu_item(HWND popup, int index) {
  MenuWindow *mw = menu_window(popup);
  if (!mw || mw->selected == index) return;
  for (int i : {mw->selected, index}) {
    if (i < 0 || static_cast<size_t>(i) >= mw->items.size()) continue;
    RECT r = mw->items[static_cast<size_t>(i)].to_api();
    InvalidateRect(popup, &r, FALSE);
  }
  mw->selected = index;
  UpdateWindow(popup);
}

}  // namespace win16
