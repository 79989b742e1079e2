// BeginPaint: what it tells the window about erasing its background.
#include <gtest/gtest.h>

#include "support/headless_system.h"
#include "support/pump.h"

namespace {

// What the painter's window answers to WM_ERASEBKGND, and what it saw.
LRESULT erase_answer = 0;
int erase_messages = 0;
BOOL painted_erase = -1;

LRESULT CALLBACK PainterProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) {
    ++erase_messages;
    return erase_answer;
  }
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    painted_erase = ps.fErase;
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class PaintTest : public test::HeadlessSystemTest {
 protected:
  void SetUp() override {
    HeadlessSystemTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = PainterProc;
    wc.lpszClassName = "Painter";
    RegisterClass(&wc);
    window = CreateWindow("Painter", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
    test::pump_messages();  // the first paint
  }
  HWND window = 0;
};

struct EraseCase {
  const char *name;
  void (*invalidate)(HWND);
  LRESULT erase_answer;
  int erase_messages;
  BOOL fErase;
};

const RECT kCorner{0, 0, 10, 10};

const EraseCase kCases[] = {
    {"no erase asked", [](HWND h) { InvalidateRect(h, nullptr, FALSE); }, 0, 0, FALSE},
    {"erase asked, the window erased", [](HWND h) { InvalidateRect(h, nullptr, TRUE); }, 1, 1, FALSE},
    {"erase asked, the window did not erase", [](HWND h) { InvalidateRect(h, nullptr, TRUE); }, 0, 1, TRUE},
    {"erase asked for a part only",
     [](HWND h) {
       InvalidateRect(h, nullptr, FALSE);
       InvalidateRect(h, &kCorner, TRUE);
     },
     0, 1, TRUE},
    {"erase asked, then everything validated",
     [](HWND h) {
       InvalidateRect(h, nullptr, TRUE);
       ValidateRect(h, nullptr);
       InvalidateRect(h, &kCorner, FALSE);
     },
     0, 0, FALSE},
};

TEST_F(PaintTest, FEraseSaysWhetherAnEraseWasAskedAndNotDone) {
  for (const auto &c : kCases) {
    erase_answer = c.erase_answer;
    erase_messages = 0;
    painted_erase = -1;
    c.invalidate(window);
    UpdateWindow(window);
    EXPECT_EQ(erase_messages, c.erase_messages) << c.name;
    EXPECT_EQ(painted_erase, c.fErase) << c.name;
  }
}

}  // namespace
