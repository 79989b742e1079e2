// A dialog's system menu as the user drives it: opened from its box or by
// Alt+Space, items chosen or not by keys, mnemonics and clicks, what the
// menu tells the dialog, how it looks, and Move from the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/framebuffer.h"
#include "menu/menu_window.h"
#include "support/dialog_fixture.h"
#include "system.h"
#include "window/window_manager.h"

namespace {

using dlgtest::DialogTest;

std::string hex(unsigned value) {
  char b[16];
  std::snprintf(b, sizeof b, "%04X", value);
  return b;
}

std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

class SystemMenuTest : public DialogTest {
 protected:
  // The dialog with its menu's news noted in `seen`: "open" when the menu
  // opens, "close" when it closes, each system command chosen, "IDCANCEL".
  // Once the menu waits for input, `then` gives the next steps, from the
  // menu's window.
  HWND dialog(bool close_grayed, std::function<std::string(RECT)> then = {}) {
    then_ = std::move(then);
    HWND dlg = make_dialog(IDD_BASIC, owner_, [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
      switch (msg) {
        case WM_INITMENUPOPUP:
          seen.push_back("open");
          asked_ = false;
          break;
        case WM_MENUSELECT:
          if (LOWORD(lParam) == 0xFFFF) seen.push_back("close");
          break;
        case WM_ENTERIDLE:
          if (wParam == MSGF_MENU && then_ && !asked_) {
            asked_ = true;
            RECT r;
            GetWindowRect(static_cast<HWND>(lParam), &r);
            script(then_(r));
          }
          break;
        case WM_SYSCOMMAND:
          // The commands that open the menu are not its choices.
          if ((wParam & 0xFFF0) != SC_KEYMENU && (wParam & 0xFFF0) != SC_MOUSEMENU) seen.push_back(hex(wParam));
          break;
        case WM_COMMAND:
          if (wParam == IDCANCEL) seen.push_back("IDCANCEL");
          break;
        default:
          break;
      }
      return FALSE;
    });
    ShowWindow(dlg, SW_SHOWNORMAL);
    if (close_grayed) EnableMenuItem(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    GetWindowRect(dlg, &rect_);
    return dlg;
  }
  // The middle of the system-menu box.
  std::string box() const { return at(rect_.left + 10, rect_.top + 10); }
  // The middle of the second of the menu's two items: Close.
  static std::string close_item(RECT menu) {
    const int item = (menu.bottom - menu.top - 4) / 2;
    return at((menu.left + menu.right) / 2, menu.top + 1 + item + item / 2);
  }

  void SetUp() override {
    DialogTest::SetUp();
    owner_ = make_owner();
  }
  std::vector<std::string> seen;

 private:
  HWND owner_ = 0;
  RECT rect_{};
  std::function<std::string(RECT)> then_;
  bool asked_ = false;
};

const char kAltSpace[] = "keydown Alt\nkey Space\nkeyup Alt\n";

TEST_F(SystemMenuTest, AnItemChosenSendsItsCommandAndAGreyedOneIsNotChosen) {
  using V = std::vector<std::string>;
  const V closed = {"open", "close", "F060", "IDCANCEL"};
  const V nothing = {"open", "close"};
  struct Case {
    const char *what;
    bool grayed;
    std::string steps;
    std::function<std::string(RECT)> then;
    V want;
  } cases[] = {
      {"Alt+Space, C", false, std::string(kAltSpace) + "key C\n", {}, closed},
      {"Alt+Space, Down, Enter", false, std::string(kAltSpace) + "key Down\nkey Enter\n", {}, closed},
      {"Alt+Space, Up (wrapping), Enter", false, std::string(kAltSpace) + "key Up\nkey Enter\n", {}, closed},
      {"Alt+Space, Esc", false, std::string(kAltSpace) + "key Esc\n", {}, nothing},
      {"Alt+Space, Alt", false, std::string(kAltSpace) + "key Alt\n", {}, nothing},
      {"Alt+Space, a letter of no item, Esc", false, std::string(kAltSpace) + "key X\nkey Esc\n", {}, nothing},
      {"a click on the box, one on Close", false, "", [](RECT m) { return "click " + close_item(m) + "\n"; }, closed},
      {"a click on the box, one elsewhere", false, "", [](RECT) { return std::string("click 1000 700\n"); }, nothing},
      {"a double click on the box", false, "", {}, closed},
      // A greyed Close keeps the menu open for Enter, its mnemonic and a
      // click: the Esc after them closes the menu, and cancels nothing.
      {"greyed: Alt+Space, Down, Enter, Esc",
       true,
       std::string(kAltSpace) + "key Down\nkey Enter\nkey Esc\n",
       {},
       nothing},
      {"greyed: Alt+Space, C, Esc", true, std::string(kAltSpace) + "key C\nkey Esc\n", {}, nothing},
      {"greyed: a click on Close, Esc", true, "", [](RECT m) { return "click " + close_item(m) + "\nkey Esc\n"; },
       nothing},
      {"greyed: a double click on the box", true, "", {}, nothing},
  };
  for (const Case &c : cases) {
    seen.clear();
    HWND dlg = dialog(c.grayed, c.then);
    std::string steps = c.steps;
    if (steps.empty()) steps = "click " + box() + "\n";
    if (std::string(c.what).find("double click") != std::string::npos) steps += "click " + box() + "\n";
    script(steps);
    run_script_on(dlg);
    EXPECT_EQ(seen, c.want) << c.what;
    EXPECT_EQ(GetCapture(), 0) << c.what << ": the menu kept the capture";
    DestroyWindow(dlg);
  }
  EXPECT_NE(trace_text().find("beep"), std::string::npos) << "a letter of no item beeps";
}

TEST_F(SystemMenuTest, APressOnTheBoxDraggedToAnItemChoosesItWhereItIsReleased) {
  // Where the menu's Close is, from a first opening.
  RECT menu{};
  HWND first = dialog(false, [&](RECT m) {
    menu = m;
    return std::string("key Esc\n");
  });
  script(kAltSpace);
  run_script_on(first);
  DestroyWindow(first);
  ASSERT_GT(menu.bottom, menu.top);
  const int item = (menu.bottom - menu.top - 4) / 2;
  const POINT close{static_cast<int16_t>((menu.left + menu.right) / 2),
                    static_cast<int16_t>(menu.top + 1 + item + item / 2)};

  using V = std::vector<std::string>;
  struct Case {
    const char *what;
    bool grayed;
    bool release_on_close;  // else on the box
    const char *then;
    V want;
  } cases[] = {
      {"released on Close", false, true, "", {"open", "close", "F060", "IDCANCEL"}},
      // The menu stays open: the Esc after closes it and cancels nothing.
      {"released on the box", false, false, "key Esc\n", {"open", "close"}},
      {"released on a greyed Close", true, true, "key Esc\n", {"open", "close"}},
  };
  for (const Case &c : cases) {
    seen.clear();
    HWND dlg = dialog(c.grayed);
    RECT r;
    GetWindowRect(dlg, &r);
    const int box_x = r.left + 10;
    const int box_y = r.top + 10;
    using win16::backend::InputEvent;
    auto mouse = [&](InputEvent::Type type, int x, int y) {
      InputEvent e;
      e.type = type;
      e.x = x;
      e.y = y;
      backend().host_event(e);
    };
    mouse(InputEvent::Type::MouseMove, box_x, box_y);
    mouse(InputEvent::Type::ButtonDown, box_x, box_y);
    mouse(InputEvent::Type::MouseMove, close.x, close.y);
    const int end_x = c.release_on_close ? close.x : box_x;
    const int end_y = c.release_on_close ? close.y : box_y;
    mouse(InputEvent::Type::MouseMove, end_x, end_y);
    mouse(InputEvent::Type::ButtonUp, end_x, end_y);
    script(c.then);
    run_script_on(dlg);
    EXPECT_EQ(seen, c.want) << c.what;
    EXPECT_EQ(GetCapture(), 0) << c.what;
    DestroyWindow(dlg);
  }
}

TEST_F(SystemMenuTest, TheMenuTellsTheDialogAsWindows31Did) {
  std::vector<std::string> told;
  HWND dlg = make_dialog(IDD_BASIC, 0, [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
    auto note = [&](const char *name) {
      told.push_back(std::string(name) + " " + hex(wParam) + " " + hex(HIWORD(lParam)) + ":" + hex(LOWORD(lParam)));
    };
    if (msg == WM_INITMENU) note("WM_INITMENU");
    if (msg == WM_INITMENUPOPUP) note("WM_INITMENUPOPUP");
    if (msg == WM_MENUSELECT) note("WM_MENUSELECT");
    return FALSE;
  });
  ShowWindow(dlg, SW_SHOWNORMAL);
  HMENU menu = GetSystemMenu(dlg, FALSE);
  EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  script(std::string(kAltSpace) + "key Down\nkey Esc\n");
  run_script_on(dlg);
  const std::string m = hex(menu);
  EXPECT_EQ(told, (std::vector<std::string>{
                      "WM_INITMENU " + m + " 0000:0000",
                      "WM_INITMENUPOPUP " + m + " 0001:0000",  // position 0, a system menu
                      "WM_MENUSELECT F010 " + m + ":" + hex(MF_HILITE | MF_SYSMENU),
                      "WM_MENUSELECT F060 " + m + ":" + hex(MF_GRAYED | MF_HILITE | MF_SYSMENU),
                      "WM_MENUSELECT 0000 0000:FFFF",  // the menu closed
                  }));
  DestroyWindow(dlg);
}

TEST_F(SystemMenuTest, MoveFromTheKeyboardStepsEightPixelsAndEscPutsItBack) {
  struct Case {
    const char *what;
    std::string steps;
    int dx;
    int dy;
  } cases[] = {
      {"M, Right, Right, Down, Enter", std::string(kAltSpace) + "key M\nkey Right\nkey Right\nkey Down\nkey Enter\n",
       16, 8},
      {"M, Left, Up, Up, Enter", std::string(kAltSpace) + "key M\nkey Left\nkey Up\nkey Up\nkey Enter\n", -8, -16},
      {"Enter on Move, Down, a click", std::string(kAltSpace) + "key Enter\nkey Down\nclick 5 5\n", 0, 8},
      {"M, Right, Down, Esc", std::string(kAltSpace) + "key M\nkey Right\nkey Down\nkey Esc\n", 0, 0},
  };
  for (const Case &c : cases) {
    POINT last_move{-1, -1};
    HWND dlg = make_dialog(IDD_BASIC, 0, [&](HWND, UINT msg, WPARAM, LPARAM lParam) -> BOOL {
      if (msg == WM_MOVE) last_move = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
      return FALSE;
    });
    ShowWindow(dlg, SW_SHOWNORMAL);
    // Away from the screen's edges, which the move keeps to.
    SetWindowPos(dlg, 0, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT before;
    GetWindowRect(dlg, &before);
    script(c.steps);
    run_script_on(dlg);
    RECT after;
    GetWindowRect(dlg, &after);
    EXPECT_EQ(after.left - before.left, c.dx) << c.what;
    EXPECT_EQ(after.top - before.top, c.dy) << c.what;
    EXPECT_EQ(after.right - after.left, before.right - before.left) << c.what;
    POINT client{0, 0};
    ClientToScreen(dlg, &client);
    EXPECT_EQ(last_move.x, client.x) << c.what << ": WM_MOVE told the last place";
    EXPECT_EQ(last_move.y, client.y) << c.what << ": WM_MOVE told the last place";
    EXPECT_EQ(GetActiveWindow(), dlg) << c.what;
    EXPECT_EQ(GetCapture(), 0) << c.what;
    DestroyWindow(dlg);
  }
}

TEST_F(SystemMenuTest, MoveKeepsAPieceOfTheWindowOnTheScreen) {
  auto repeat = [](const char *key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += std::string("key ") + key + "\n";
    return keys;
  };
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    const char *what;
    std::string keys;
    int left_or_right;  // where the window's left edge, or for Left its right edge, ends
    int top;
  } cases[] = {
      {"up and left", repeat("Up", 40) + repeat("Left", 80), 16, 0},
      {"down and right", repeat("Down", 120) + repeat("Right", 160), width - 16, height - 16},
  };
  for (const Case &c : cases) {
    HWND dlg = make_dialog(IDD_BASIC, 0);
    ShowWindow(dlg, SW_SHOWNORMAL);
    script(std::string(kAltSpace) + "key M\n" + c.keys + "key Enter\n");
    run_script_on(dlg);
    RECT r;
    GetWindowRect(dlg, &r);
    EXPECT_EQ(c.left_or_right == 16 ? r.right : r.left, c.left_or_right) << c.what;
    EXPECT_EQ(r.top, c.top) << c.what;
    DestroyWindow(dlg);
  }
}

TEST_F(SystemMenuTest, ThePopupLooksAsWindows31DrewIt) {
  using win16::pixel_from_colorref;
  struct Look {
    bool menu_colour = false;
    bool highlight = false;
    bool highlight_text = false;
    bool grey_text = false;
    bool black_text = false;
  };
  Look move_item;
  Look close_item;
  bool looked = false;
  uint32_t corner = 0;
  uint32_t shadow = 0;
  uint32_t under_corner = 0;
  bool box_inverted = false;
  HWND dlg_of_menu = 0;
  std::vector<uint32_t> before;
  int width = 0;
  auto &compositor = system().windows().compositor();
  HWND dlg = make_dialog(IDD_BASIC, 0, [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
    if (msg == WM_INITMENUPOPUP) {
      compositor.refresh();
      const win16::backend::PixelView image = compositor.image();
      before.assign(image.pixels, image.pixels + static_cast<size_t>(image.pitch) * image.height);
      width = image.pitch;
    }
    if (msg != WM_ENTERIDLE || wParam != MSGF_MENU || looked) return FALSE;
    looked = true;
    script("key Esc\n");
    HWND popup = static_cast<HWND>(lParam);
    compositor.refresh();
    const auto &image = compositor.image();
    auto pixel = [&](int x, int y) { return image.pixels[static_cast<size_t>(y) * image.width + x]; };
    RECT r;
    GetWindowRect(popup, &r);
    corner = pixel(r.left, r.top);
    shadow = pixel(r.right - 1, r.bottom - 1);
    under_corner = pixel(r.right - 1, r.top) == before[static_cast<size_t>(r.top) * width + r.right - 1];
    RECT d;
    GetWindowRect(dlg_of_menu, &d);
    // A pixel of the box's grey face, left of its mark.
    box_inverted =
        pixel(d.left + 6, d.top + 6) == (before[static_cast<size_t>(d.top + 6) * width + d.left + 6] ^ 0xFFFFFF);
    const win16::MenuWindow *mw = win16::menu_window(popup);
    for (int i = 0; i < 2; ++i) {
      Look &look = i == 0 ? move_item : close_item;
      const win16::Rect item = mw->items[static_cast<size_t>(i)].offset(r.left, r.top);
      for (int y = item.top; y < item.bottom; ++y) {
        for (int x = item.left; x < item.right; ++x) {
          const uint32_t p = pixel(x, y);
          look.menu_colour |= p == pixel_from_colorref(GetSysColor(COLOR_MENU));
          look.highlight |= p == pixel_from_colorref(GetSysColor(COLOR_HIGHLIGHT));
          look.highlight_text |= p == pixel_from_colorref(GetSysColor(COLOR_HIGHLIGHTTEXT));
          look.grey_text |= p == pixel_from_colorref(GetSysColor(COLOR_GRAYTEXT));
          look.black_text |= p == pixel_from_colorref(GetSysColor(COLOR_MENUTEXT));
        }
      }
    }
    return FALSE;
  });
  ShowWindow(dlg, SW_SHOWNORMAL);
  dlg_of_menu = dlg;
  EnableMenuItem(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  script(kAltSpace);
  run_script_on(dlg);
  ASSERT_TRUE(looked) << "the menu never waited for input";
  EXPECT_EQ(corner, pixel_from_colorref(GetSysColor(COLOR_WINDOWFRAME))) << "the frame";
  EXPECT_EQ(shadow, pixel_from_colorref(GetSysColor(COLOR_BTNSHADOW))) << "the shadow";
  EXPECT_TRUE(under_corner) << "the shadow's corner shows what is under the menu";
  EXPECT_TRUE(box_inverted) << "the system-menu box is inverted while its menu is open";
  // Move, selected: the highlight with its text colour.
  EXPECT_TRUE(move_item.highlight && move_item.highlight_text) << "Move";
  EXPECT_FALSE(move_item.black_text || move_item.grey_text) << "Move";
  // Close, greyed: grey text on the menu colour, nothing black.
  EXPECT_TRUE(close_item.menu_colour && close_item.grey_text) << "Close";
  EXPECT_FALSE(close_item.black_text || close_item.highlight) << "Close";
  DestroyWindow(dlg);
}

}  // namespace
