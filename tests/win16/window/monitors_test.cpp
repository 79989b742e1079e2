// Several monitors: the primary is the screen at 0,0, their union the
// virtual screen; a window over the primary covers all of them and follows
// them when they change, within the next frame; programs can enumerate
// them and hear of a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/monitor_list.h"
#include "support/headless_system.h"
#include "support/pump.h"
#include "window/window_manager.h"

namespace {

using win16::Rect;

struct Enumerated {
  HMONITOR monitor;
  Rect part;
};

BOOL CALLBACK collect(HMONITOR monitor, HDC, LPRECT part, LPARAM data) {
  reinterpret_cast<std::vector<Enumerated> *>(data)->push_back({monitor, Rect::from(*part)});
  return TRUE;
}

std::vector<Enumerated> enumerate(HDC dc = 0, const RECT *clip = nullptr) {
  std::vector<Enumerated> out;
  EXPECT_TRUE(EnumDisplayMonitors(dc, clip, collect, reinterpret_cast<LPARAM>(&out)));
  return out;
}

Rect window_rect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return Rect::from(r);
}

std::string text(const Rect &r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// What the windows of the class "Heard" were told of the display.
std::vector<std::pair<WPARAM, LPARAM>> display_changes;

LRESULT CALLBACK heard_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DISPLAYCHANGE) display_changes.push_back({wParam, lParam});
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class MonitorsTest : public test::HeadlessSystemTest {
 protected:
  void SetUp() override {
    HeadlessSystemTest::SetUp();
    display_changes.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = heard_proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "Heard";
    RegisterClass(&wc);
  }
  // The host's monitors become these, and the layer hears of it.
  void monitors(const std::string &list) {
    auto parsed = win16::backend::parse_monitor_list(list);
    ASSERT_TRUE(parsed) << list;
    backend().set_displays(*parsed);
    backend().host_event({win16::backend::InputEvent::Type::DisplaysChanged});
    test::pump_messages();
  }
  HWND make(DWORD ex_style, int x, int y, int w, int h) {
    HWND hwnd = CreateWindowEx(ex_style, "Heard", "", WS_POPUP | WS_VISIBLE, x, y, w, h, 0, 0, 0, nullptr);
    test::pump_messages();
    return hwnd;
  }
  // Presents what waits, as the next frame does.
  void next_frame() {
    test::pump_messages();
    clock += 1000;
    system().windows().compositor().present_if_due(clock);
  }
  // The pixels of the last frame that are not black.
  int unblack_pixels() {
    int n = 0;
    for (uint32_t p : backend().shown().pixels) n += p != 0;
    return n;
  }
  uint64_t clock = 0;
};

TEST_F(MonitorsTest, TheScreenIsThePrimaryAndTheVirtualScreenTheUnion) {
  struct Case {
    const char *monitors;
    Rect virtual_screen;
    std::vector<Rect> enumerated;  // primary first
  } cases[] = {
      {"1024x768+0+0", {0, 0, 1024, 768}, {{0, 0, 1024, 768}}},
      {"1024x768+0+0 1280x1024+1024+0", {0, 0, 2304, 1024}, {{0, 0, 1024, 768}, {1024, 0, 2304, 1024}}},
      // The primary right of and below the other: the virtual screen
      // reaches to negative positions.
      {"800x600+0+0 1024x768+800+100*", {-800, -100, 1024, 768}, {{0, 0, 1024, 768}, {-800, -100, 0, 500}}},
      {"640x480+0+0, 640x480+0+480*, 640x480+640+480",
       {0, -480, 1280, 480},
       {{0, 0, 640, 480}, {0, -480, 640, 0}, {640, 0, 1280, 480}}},
  };
  for (const Case &c : cases) {
    monitors(c.monitors);
    const Rect &primary = c.enumerated.front();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), primary.width()) << c.monitors;
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), primary.height()) << c.monitors;
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), c.virtual_screen.left) << c.monitors;
    EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), c.virtual_screen.top) << c.monitors;
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), c.virtual_screen.width()) << c.monitors;
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), c.virtual_screen.height()) << c.monitors;
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), static_cast<int>(c.enumerated.size())) << c.monitors;
    auto seen = enumerate();
    ASSERT_EQ(seen.size(), c.enumerated.size()) << c.monitors;
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(text(seen[i].part), text(c.enumerated[i])) << c.monitors << ", monitor " << i;
      MONITORINFO info{};
      info.cbSize = sizeof info;
      ASSERT_TRUE(GetMonitorInfo(seen[i].monitor, &info)) << c.monitors;
      EXPECT_EQ(text(Rect::from(info.rcMonitor)), text(c.enumerated[i])) << c.monitors;
      EXPECT_EQ(info.dwFlags, i == 0 ? MONITORINFOF_PRIMARY : 0u) << c.monitors << ", monitor " << i;
      const POINT inside{static_cast<int16_t>(c.enumerated[i].left + 1), static_cast<int16_t>(c.enumerated[i].top + 1)};
      EXPECT_EQ(MonitorFromPoint(inside, MONITOR_DEFAULTTONULL), seen[i].monitor) << c.monitors;
    }
  }
  MONITORINFO small{};
  small.cbSize = sizeof small - 1;
  EXPECT_FALSE(GetMonitorInfo(1, &small)) << "a MONITORINFO too small for what it is told";
  EXPECT_FALSE(GetMonitorInfo(0, &small));
}

TEST_F(MonitorsTest, AMonitorIsFoundForAPointOrAWindowOffEveryMonitorAsAsked) {
  monitors("1024x768+0+0* 800x600+1024+0");
  const POINT below{1500, 700};  // under the second monitor, on none
  EXPECT_EQ(MonitorFromPoint(below, MONITOR_DEFAULTTONULL), 0);
  EXPECT_EQ(MonitorFromPoint(below, MONITOR_DEFAULTTOPRIMARY), 1);
  EXPECT_EQ(MonitorFromPoint(below, MONITOR_DEFAULTTONEAREST), 2);
  HWND across = make(0, 1000, 100, 100, 50);
  EXPECT_EQ(MonitorFromWindow(across, MONITOR_DEFAULTTONULL), 2) << "most of it is on the second";
  EXPECT_EQ(MonitorFromWindow(0, MONITOR_DEFAULTTONULL), 0);
}

TEST_F(MonitorsTest, ADeviceContextHasEachMonitorsPartOfItsWindowInItsOwnCoordinates) {
  monitors("1024x768+0+0* 800x600+1024+0");
  HWND across = make(0, 1000, 100, 100, 50);
  HDC dc = GetDC(across);
  auto parts = enumerate(dc);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(text(parts[0].part), text({0, 0, 24, 50}));
  EXPECT_EQ(text(parts[1].part), text({24, 0, 100, 50}));
  const RECT clip{30, 10, 200, 20};
  parts = enumerate(dc, &clip);
  ASSERT_EQ(parts.size(), 1u) << "the clip leaves the second monitor's part alone";
  EXPECT_EQ(text(parts[0].part), text({30, 10, 100, 20}));
  ReleaseDC(across, dc);
}

TEST_F(MonitorsTest, AWindowOverThePrimaryCoversEveryMonitorInScreenCoordinates) {
  monitors("800x600+0+0 1024x768+800+100*");
  const Rect all{-800, -100, 1024, 768};
  struct Case {
    const char *what;
    DWORD ex_style;
    Rect asked;
    bool covers;
  } cases[] = {
      {"a topmost popup over the primary", WS_EX_TOPMOST, {0, 0, 1024, 768}, true},
      {"a topmost popup beyond it", WS_EX_TOPMOST, {-5, -5, 1030, 780}, true},
      {"a popup that is not topmost", 0, {0, 0, 1024, 768}, false},
      {"a topmost popup a pixel short", WS_EX_TOPMOST, {0, 0, 1023, 768}, false},
  };
  for (const Case &c : cases) {
    HWND hwnd = make(c.ex_style, c.asked.left, c.asked.top, c.asked.width(), c.asked.height());
    EXPECT_EQ(text(window_rect(hwnd)), text(c.covers ? all : c.asked)) << c.what;
    if (c.covers) {
      // Its client coordinates are the screen's, as they were for the
      // window at 0,0 its program asked for.
      POINT p{-700, -50};
      ScreenToClient(hwnd, &p);
      EXPECT_EQ(p.x, -700) << c.what;
      EXPECT_EQ(p.y, -50) << c.what;
      RECT client{};
      GetClientRect(hwnd, &client);
      EXPECT_EQ(text(Rect::from(client)), text(all)) << c.what;
    }
    DestroyWindow(hwnd);
  }
  // The saver's window asked for no more than the primary, and is drawn
  // over all of it: nothing of the desktop shows.
  make(WS_EX_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  next_frame();
  EXPECT_NE(system().windows().desktop_color(), 0u) << "the desktop must not look like the cover";
  EXPECT_EQ(unblack_pixels(), 0);
}

TEST_F(MonitorsTest, TheCoverFollowsAChangeWithinTheNextFrameAndEveryWindowHearsOfIt) {
  monitors("1024x768+0+0");
  HWND cover = make(WS_EX_TOPMOST, 0, 0, 1024, 768);
  HWND other = make(0, 10, 10, 50, 50);
  next_frame();
  display_changes.clear();
  struct Case {
    const char *what;
    const char *monitors;
    Rect virtual_screen;
    int primary_width, primary_height;
  } cases[] = {
      {"grown, the new monitor primary", "1024x768+0+0 1280x1024+1024+0*", {-1024, 0, 1280, 1024}, 1280, 1024},
      {"shrunk", "800x600+0+0", {0, 0, 800, 600}, 800, 600},
      {"grown above", "800x600+0+600* 1600x600+0+0", {0, -600, 1600, 600}, 800, 600},
  };
  for (const Case &c : cases) {
    monitors(c.monitors);
    next_frame();
    EXPECT_EQ(text(window_rect(cover)), text(c.virtual_screen)) << c.what;
    EXPECT_EQ(unblack_pixels(), 0) << c.what << ": the first frame after the change shows the desktop";
    ASSERT_EQ(display_changes.size(), 2u) << c.what << ": both windows hear of it once";
    for (auto [bits, size] : display_changes) {
      EXPECT_EQ(bits, 24u) << c.what;
      EXPECT_EQ(size, MAKELPARAM(c.primary_width, c.primary_height)) << c.what;
    }
    display_changes.clear();
  }
  EXPECT_TRUE(IsWindow(other));
}

TEST_F(MonitorsTest, AWindowCentredOnThePrimaryStaysCentredAndOneLeftOffTheScreenComesBack) {
  monitors("1920x1080+0+0");
  HWND centred = make(0, 960 - 100, 540 - 50, 200, 100);
  HWND far = make(0, 1500, 900, 200, 100);
  monitors("1024x768+0+0 800x600+1024+0");
  EXPECT_EQ(text(window_rect(centred)), text({412, 334, 612, 434}));
  const Rect moved = window_rect(far);
  EXPECT_EQ(text(moved), text({824, 668, 1024, 768})) << "onto the primary, as near as it fits";
}

}  // namespace
