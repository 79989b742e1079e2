// The compositor: what reaches the back-end is where drawing and window
// places changed, no more often than the display refreshes, and from the
// message pump as well as from waits.
#include <gtest/gtest.h>

#include "support/headless_system.h"
#include "support/pump.h"
#include "window/window_manager.h"

namespace {

using win16::backend::Area;

class CompositorTest : public test::HeadlessSystemTest {
 protected:
  void SetUp() override {
    HeadlessSystemTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "Plain";
    RegisterClass(&wc);
    window = CreateWindow("Plain", "", WS_POPUP | WS_VISIBLE, 100, 50, 200, 200, 0, 0, 0, nullptr);
    test::pump_messages();
    settle();
  }

  win16::Compositor &compositor() { return system().windows().compositor(); }
  // Presents what waits, well after the last frame, and forgets it.
  void settle() {
    clock += 1000;
    compositor().present_if_due(clock);
    backend().forget_presented();
  }
  std::vector<Area> present_now() {
    clock += 1000;
    compositor().present_if_due(clock);
    if (backend().presented().empty()) return {};
    return backend().presented().back().damage;
  }
  void fill(HWND hwnd, RECT r, int stock_brush) {
    HDC dc = GetDC(hwnd);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(stock_brush)));
    ReleaseDC(hwnd, dc);
  }
  uint32_t pixel(int x, int y) {
    const auto &image = compositor().image();
    return image.pixels[static_cast<size_t>(y) * image.width + x];
  }
  static bool covers(const std::vector<Area> &damage, const Area &a) {
    for (const Area &d : damage)
      if (d.x <= a.x && d.y <= a.y && d.x + d.width >= a.x + a.width && d.y + d.height >= a.y + a.height) return true;
    return false;
  }
  static int pixels(const std::vector<Area> &damage) {
    int n = 0;
    for (const Area &d : damage) n += d.width * d.height;
    return n;
  }

  HWND window = 0;
  uint64_t clock = 0;
};

TEST_F(CompositorTest, ADrawingPresentsOnlyWhereItWrote) {
  fill(window, {5, 5, 15, 15}, WHITE_BRUSH);
  auto damage = present_now();
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0], (Area{105, 55, 10, 10}));
  EXPECT_EQ(pixel(105, 55), 0xFFFFFFu);
  EXPECT_EQ(pixel(104, 55), 0x000000u);
}

TEST_F(CompositorTest, DrawingsFarApartInOneContextPresentOnlyThemselves) {
  // As a player draws the changed bands of a picture, or a picture on each
  // monitor, with one DC: what lies between them is not copied again.
  struct Case {
    const char *what;
    RECT first, second;
    int presented;  // pixels
  } cases[] = {
      {"two bands, one above the other", {0, 0, 200, 4}, {0, 150, 200, 154}, 2 * 200 * 4},
      {"two corners", {0, 0, 10, 10}, {190, 190, 200, 200}, 2 * 10 * 10},
      {"touching, taken as one", {0, 0, 10, 10}, {10, 0, 20, 10}, 20 * 10},
  };
  for (const Case &c : cases) {
    HDC dc = GetDC(window);
    FillRect(dc, &c.first, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(dc, &c.second, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(window, dc);
    auto damage = present_now();
    EXPECT_EQ(pixels(damage), c.presented) << c.what;
    for (const RECT &r : {c.first, c.second})
      EXPECT_TRUE(covers(damage, {100 + r.left, 50 + r.top, r.right - r.left, r.bottom - r.top})) << c.what;
    settle();
  }
}

TEST_F(CompositorTest, AContextStillHeldHasItsDrawingPresented) {
  // A player may keep its DC across frames.
  HDC dc = GetDC(window);
  RECT r{0, 0, 4, 4};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  auto damage = present_now();
  ReleaseDC(window, dc);
  EXPECT_TRUE(covers(damage, {100, 50, 4, 4}));
  EXPECT_EQ(pixel(100, 50), 0xFFFFFFu);
}

TEST_F(CompositorTest, WindowPlacesDamageWhereTheyWereAndWhereTheyAre) {
  HWND other = CreateWindow("Plain", "", WS_POPUP | WS_VISIBLE, 400, 300, 50, 50, 0, 0, 0, nullptr);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  test::pump_messages();
  settle();
  struct Case {
    const char *what;
    void (*change)(HWND window, HWND other);
    std::vector<Area> damaged;
  } cases[] = {
      {"a move",
       [](HWND w, HWND) { SetWindowPos(w, 0, 120, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
       {{100, 50, 200, 200}, {120, 60, 200, 200}}},
      {"a hide", [](HWND, HWND o) { ShowWindow(o, SW_HIDE); }, {{400, 300, 50, 50}}},
      {"a show", [](HWND, HWND o) { ShowWindow(o, SW_SHOWNA); }, {{400, 300, 50, 50}}},
      {"a raise of the window below",
       [](HWND w, HWND o) {
         SetWindowPos(o, 0, 280, 230, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
         SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
       },
       {{280, 230, 40, 30}}},
  };
  for (const Case &c : cases) {
    c.change(window, other);
    test::pump_messages();
    auto damage = present_now();
    for (const Area &a : c.damaged) EXPECT_TRUE(covers(damage, a)) << c.what;
    settle();
  }
  // Where the moved window was and no longer is shows the desktop.
  EXPECT_EQ(pixel(101, 51), system().windows().desktop_color());
}

TEST_F(CompositorTest, NothingChangedPresentsNothing) {
  EXPECT_TRUE(present_now().empty());
  EXPECT_TRUE(backend().presented().empty());
}

TEST_F(CompositorTest, FramesDrawnFasterThanTheDisplayArePresentedAtItsRate) {
  // A frame drawn every millisecond for a second of the clock, at 60 Hz.
  uint64_t start = clock + 1000;
  std::vector<uint64_t> shown_at;
  for (uint64_t t = start; t < start + 1000; ++t) {
    fill(window, {0, 0, 10, 10}, (t & 1) ? WHITE_BRUSH : BLACK_BRUSH);
    const size_t before = backend().presented().size();
    compositor().present_if_due(t);
    if (backend().presented().size() > before) shown_at.push_back(t);
  }
  EXPECT_GE(shown_at.size(), 59u);
  EXPECT_LE(shown_at.size(), 61u);
  // The frames come evenly, none closer than the display allows.
  for (size_t i = 1; i < shown_at.size(); ++i) EXPECT_GE(shown_at[i] - shown_at[i - 1], 16u) << "frame " << i;
  for (const auto &p : backend().presented()) EXPECT_EQ(pixels(p.damage), 100);
}

TEST_F(CompositorTest, AWaitEndsInTimeForTheNextFrame) {
  fill(window, {0, 0, 10, 10}, WHITE_BRUSH);
  compositor().present_if_due(clock + 1000);
  fill(window, {0, 0, 10, 10}, BLACK_BRUSH);
  EXPECT_FALSE(compositor().next_due().has_value()) << "nothing composed yet";
  compositor().refresh();
  ASSERT_TRUE(compositor().next_due().has_value());
  EXPECT_EQ(*compositor().next_due(), clock + 1000 + 17);
}

TEST_F(CompositorTest, AProgramThatOnlyPeeksGetsItsFramesShown) {
  // The saver steps its animation between PeekMessage calls and never
  // waits while it plays.
  // The clock moves past the fixture's last frame first.
  script("wait 2000");
  SetTimer(window, 1, 1500, nullptr);
  MSG m;
  GetMessage(&m, 0, 0, 0);  // once, to let the clock move
  KillTimer(window, 1);
  backend().forget_presented();
  fill(window, {20, 20, 30, 30}, WHITE_BRUSH);
  PeekMessage(&m, 0, 0, 0, PM_REMOVE);
  ASSERT_FALSE(backend().presented().empty());
  EXPECT_TRUE(covers(backend().presented().back().damage, {120, 70, 10, 10}));
}

}  // namespace
