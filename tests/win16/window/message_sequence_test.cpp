// Message sequences of creation, activation and focus, in Windows' order.
#include <gtest/gtest.h>

#include "support/headless_system.h"
#include "support/pump.h"
#include "support/recorder.h"

namespace {

using test::recorded;

struct Expect {
  const char *who;
  UINT msg;
  int wparam;  // -1: any
};

class MessageSequenceTest : public test::HeadlessSystemTest {
 protected:
  void SetUp() override {
    HeadlessSystemTest::SetUp();
    test::register_recorder();
    test::record_only({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
                       WM_SETFOCUS, WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY});
  }

  void expect_sequence(const std::vector<Expect> &want, const std::map<HWND, std::string> &names) {
    std::vector<std::string> got, exp;
    for (const auto &r : recorded()) {
      auto it = names.find(r.hwnd);
      got.push_back((it != names.end() ? it->second : "?") + ":" + test::name_of(r.msg) + "(" +
                    std::to_string(r.wParam) + ")");
    }
    for (const auto &e : want)
      exp.push_back(std::string(e.who) + ":" + test::name_of(e.msg) + "(" + std::to_string(e.wparam) + ")");
    EXPECT_EQ(got, exp);
  }
};

TEST_F(MessageSequenceTest, CreatingAVisiblePopupActivatesAndFocusesIt) {
  HWND a = test::make_recorder("A", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  ASSERT_TRUE(a);
  expect_sequence({{"A", WM_NCCREATE, 0},
                   {"A", WM_CREATE, 0},
                   {"A", WM_SIZE, 0},
                   {"A", WM_SHOWWINDOW, 1},
                   {"A", WM_ACTIVATEAPP, 1},
                   {"A", WM_NCACTIVATE, 1},
                   {"A", WM_ACTIVATE, WA_ACTIVE},
                   {"A", WM_SETFOCUS, 0}},
                  {{a, "A"}});
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
}

TEST_F(MessageSequenceTest, ActivationMovesInWindowsOrder) {
  HWND a = test::make_recorder("A", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = test::make_recorder("B", WS_POPUP, 50, 50, 100, 100);
  recorded().clear();
  ShowWindow(b, SW_SHOWNORMAL);
  expect_sequence({{"B", WM_SHOWWINDOW, 1},
                   {"A", WM_NCACTIVATE, 0},
                   {"A", WM_ACTIVATE, WA_INACTIVE},
                   {"B", WM_NCACTIVATE, 1},
                   {"B", WM_ACTIVATE, WA_ACTIVE},
                   {"A", WM_KILLFOCUS, static_cast<int>(b)},
                   {"B", WM_SETFOCUS, static_cast<int>(a)}},
                  {{a, "A"}, {b, "B"}});
}

TEST_F(MessageSequenceTest, DestroyingTheActiveWindowGivesTheActivationToItsOwner) {
  HWND owner = test::make_recorder("Owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND popup = test::make_recorder("Popup", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, owner);
  ASSERT_EQ(GetActiveWindow(), popup);
  recorded().clear();
  DestroyWindow(popup);
  expect_sequence({{"Popup", WM_NCACTIVATE, 0},
                   {"Popup", WM_ACTIVATE, WA_INACTIVE},
                   {"Owner", WM_NCACTIVATE, 1},
                   {"Owner", WM_ACTIVATE, WA_ACTIVE},
                   {"Popup", WM_KILLFOCUS, static_cast<int>(owner)},
                   {"Owner", WM_SETFOCUS, static_cast<int>(popup)},
                   {"Popup", WM_DESTROY, 0},
                   {"Popup", WM_NCDESTROY, 0}},
                  {{owner, "Owner"}, {popup, "Popup"}});
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(MessageSequenceTest, ChildrenAreDestroyedAfterTheirParentSeesWmDestroy) {
  HWND p = test::make_recorder("P", WS_POPUP, 0, 0, 100, 100);
  HWND c = test::make_recorder("C", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p);
  recorded().clear();
  DestroyWindow(p);
  expect_sequence({{"P", WM_DESTROY, 0}, {"C", WM_DESTROY, 0}, {"C", WM_NCDESTROY, 0}, {"P", WM_NCDESTROY, 0}},
                  {{p, "P"}, {c, "C"}});
  EXPECT_FALSE(IsWindow(c));
}

LRESULT CALLBACK StubbornProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Refuses to give up the activation, as a password prompt does.
  if (msg == WM_NCACTIVATE && !wParam) return FALSE;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(MessageSequenceTest, AWindowMayRefuseToLoseTheActivation) {
  WNDCLASS wc{};
  wc.lpfnWndProc = StubbornProc;
  wc.lpszClassName = "Stubborn";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND s = CreateWindow("Stubborn", "S", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 0, nullptr);
  HWND other = test::make_recorder("O", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  EXPECT_EQ(GetActiveWindow(), s);
  SetActiveWindow(other);
  EXPECT_EQ(GetActiveWindow(), s);
  (void)other;
}

TEST_F(MessageSequenceTest, TopmostWindowsStayInFrontOfOthers) {
  HWND top = test::make_recorder("Top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, WS_EX_TOPMOST);
  HWND later = test::make_recorder("Later", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  POINT pt{5, 5};
  EXPECT_EQ(WindowFromPoint(pt), top);
  EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), later);
}

}  // namespace
