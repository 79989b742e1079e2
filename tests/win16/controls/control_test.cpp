// What every control answers alike: a drag that ends when the mouse is
// taken away, and the font.
#include <gtest/gtest.h>

#include <string>

#include "support/control_fixture.h"

namespace {

class SharedHandlingTest : public test::ControlTest {};

struct Kind {
  const char *cls;
  DWORD style;
};

const Kind kDraggable[] = {
    {"BUTTON", BS_PUSHBUTTON},
    {"EDIT", ES_AUTOHSCROLL | WS_BORDER},
    {"LISTBOX", LBS_NOTIFY | WS_BORDER},
};

TEST_F(SharedHandlingTest, ADragEndsOnCancelModeOnBeingDisabledAndOnLosingTheFocus) {
  struct Ending {
    const char *name;
    void (*end)(HWND control, HWND other);
  } endings[] = {
      {"WM_CANCELMODE", [](HWND c, HWND) { SendMessage(c, WM_CANCELMODE, 0, 0); }},
      {"disabled", [](HWND c, HWND) { EnableWindow(c, FALSE); }},
      {"focus elsewhere", [](HWND, HWND other) { SetFocus(other); }},
  };
  HWND other = make("BUTTON", "Other", BS_PUSHBUTTON, 10, 150, 80, 20, 9);
  for (const auto &kind : kDraggable) {
    for (const auto &ending : endings) {
      std::string name = std::string(kind.cls) + ", " + ending.name;
      HWND c = make(kind.cls, "text", kind.style, 10, 10, 120, 60, 5);
      if (std::string(kind.cls) == "LISTBOX") send(c, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
      send(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
      ASSERT_EQ(GetCapture(), c) << name;
      ending.end(c, other);
      EXPECT_EQ(GetCapture(), 0) << name;
      // What the drag would have done on release does not happen.
      send(c, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
      if (std::string(kind.cls) == "BUTTON") {
        EXPECT_EQ(codes_from(5), std::vector<int>{}) << name;
      }
      DestroyWindow(c);
      clear_notifications();
    }
  }
}

TEST_F(SharedHandlingTest, EveryControlKeepsTheFontItIsGiven) {
  HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  for (const char *cls : {"BUTTON", "STATIC", "EDIT", "LISTBOX"}) {
    HWND c = make(cls, "text", 0, 10, 10, 120, 60, 5);
    EXPECT_EQ(send(c, WM_GETFONT), 0u) << cls << ": the system font";
    send(c, WM_SETFONT, font, TRUE);
    EXPECT_EQ(send(c, WM_GETFONT), static_cast<LRESULT>(font)) << cls;
    DestroyWindow(c);
  }
}

}  // namespace
