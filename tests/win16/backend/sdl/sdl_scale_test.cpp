// The desktop at a scale of 2 on a real X server, in-process: the layer
// sees half the host's screen, each of its pixels is a 2 by 2 square on
// the server, only what changed is drawn again, and the pointer, the
// clicks and the cursor's picture follow the scale.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/table.h"
#include "session/guardian/support/x_session.h"
#include "support/present_image.h"
#include "support/sdl_test_host.h"

namespace win16::backend {
namespace {

using std::chrono::milliseconds;

using test::QuietHost;

// The root window's pixels in a rectangle, 0x00RRGGBB.
std::vector<uint32_t> read_back(::Display *d, int x, int y, int width, int height) {
  std::vector<uint32_t> out;
  XImage *image = XGetImage(d, DefaultRootWindow(d), x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return out;
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) out.push_back(XGetPixel(image, col, row) & 0xFFFFFF);
  XDestroyImage(image);
  return out;
}

// Each pixel a scale by scale square.
std::vector<uint32_t> enlarged(const std::vector<uint32_t> &pixels, int width, int scale) {
  const int height = static_cast<int>(pixels.size()) / width;
  std::vector<uint32_t> out;
  for (int y = 0; y < height * scale; ++y)
    for (int x = 0; x < width * scale; ++x) out.push_back(pixels[(y / scale) * width + x / scale]);
  return out;
}

constexpr int kScale = 2;
constexpr Area kWindow{40, 30, 60, 40};  // in the layer's pixels

class SdlScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    x = test::XSession::start(why, 640, 480);
    if (!x) GTEST_SKIP() << why;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("ORVANTA_SCALE", std::to_string(kScale).c_str(), 1);
    auto made = create("sdl", {});
    unsetenv("ORVANTA_SCALE");
    ASSERT_TRUE(made) << made.error();
    backend = std::move(made.value());
    backend->attach(host);
    host.screen_ = {320, 240, std::vector<uint32_t>(320 * 240, 0xC0C0C0)};
    // Every pixel of the window a colour of its own.
    pixels.resize(kWindow.width * kWindow.height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 0x010203u) & 0xFFFFFF;
    present({kWindow});
  }

  void present(const std::vector<Area> &damage) {
    Surface s;
    s.id = 1;
    s.bounds = kWindow;
    s.pixels = pixels.data();
    s.title = "Scaled";
    s.active = true;
    test::present_image(backend->display(), host.screen_, damage, std::span<const Surface>(&s, 1));
  }

  // The window's host pixels once they are want, within 5 s; the last
  // read otherwise.
  std::vector<uint32_t> shown_as(const std::vector<uint32_t> &want) {
    std::vector<uint32_t> got;
    for (int i = 0; i < 500; ++i) {
      InputEvent e;
      while (backend->input().poll(e)) {
      }
      got = read_back(x->display(), kWindow.x * kScale, kWindow.y * kScale, kWindow.width * kScale,
                      kWindow.height * kScale);
      if (got == want) break;
      std::this_thread::sleep_for(milliseconds(10));
    }
    return got;
  }

  // The first event of this type within 5 s.
  std::optional<InputEvent> next(InputEvent::Type type) {
    for (int i = 0; i < 500; ++i) {
      InputEvent e;
      while (backend->input().poll(e))
        if (e.type == type) return e;
      std::this_thread::sleep_for(milliseconds(10));
    }
    return std::nullopt;
  }

  std::unique_ptr<test::XSession> x;
  QuietHost host;
  std::unique_ptr<Backend> backend;
  std::vector<uint32_t> pixels;
};

TEST_F(SdlScaleTest, TheLayerSeesTheHostsScreenOverTheScaleAndEachPixelIsASquare) {
  const std::vector<Display> displays = backend->display().displays();
  ASSERT_EQ(displays.size(), 1u);
  EXPECT_EQ(displays[0].bounds, (Area{0, 0, 320, 240}));
  EXPECT_TRUE(shown_as(enlarged(pixels, kWindow.width, kScale)) == enlarged(pixels, kWindow.width, kScale))
      << "the window is not its pixels as 2 by 2 squares";
  ::Window w = x->find_window("Scaled");
  ASSERT_NE(w, 0u);
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(x->display(), w, &a));
  EXPECT_EQ((Area{a.x, a.y, a.width, a.height}),
            (Area{kWindow.x * kScale, kWindow.y * kScale, kWindow.width * kScale, kWindow.height * kScale}));
}

TEST_F(SdlScaleTest, OnlyTheDamagedRectanglesAreDrawnAgain) {
  const std::vector<uint32_t> before = pixels;
  ASSERT_TRUE(shown_as(enlarged(before, kWindow.width, kScale)) == enlarged(before, kWindow.width, kScale));
  // Every pixel changes, but only two rectangles are said to: the rest
  // of the host's window keeps what it showed.
  for (uint32_t &p : pixels) p ^= 0xFFFFFF;
  const std::vector<Area> damage = {{kWindow.x + 3, kWindow.y + 5, 7, 4}, {kWindow.x + 50, kWindow.y + 30, 10, 10}};
  present(damage);
  std::vector<uint32_t> want = before;
  for (const Area &d : damage)
    for (int y = d.y - kWindow.y; y < d.y - kWindow.y + d.height; ++y)
      for (int x0 = d.x - kWindow.x; x0 < d.x - kWindow.x + d.width; ++x0)
        want[y * kWindow.width + x0] = pixels[y * kWindow.width + x0];
  EXPECT_TRUE(shown_as(enlarged(want, kWindow.width, kScale)) == enlarged(want, kWindow.width, kScale))
      << "not the old picture with the two rectangles new";
}

TEST_F(SdlScaleTest, ThePointerAndTheClicksAreInTheLayersPixels) {
  ASSERT_NE(x->find_window("Scaled"), 0u);
  ASSERT_TRUE(x->viewable_within(x->find_window("Scaled"), std::chrono::seconds(5)));
  // The warp puts the host's pointer on the layer pixel's square.
  backend->cursor()->warp_cursor(70, 50);
  ::Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  ASSERT_TRUE(XQueryPointer(x->display(), DefaultRootWindow(x->display()), &root, &child, &rx, &ry, &wx, &wy, &mask));
  EXPECT_EQ(rx, 140);
  EXPECT_EQ(ry, 100);
  // Every host pixel of a square is that layer pixel.
  for (auto [hx, hy] : {std::pair{140, 100}, std::pair{141, 101}, std::pair{159, 83}}) {
    ASSERT_TRUE(x->xdotool({"mousemove", std::to_string(hx), std::to_string(hy), "click", "1"}));
    const auto down = next(InputEvent::Type::ButtonDown);
    ASSERT_TRUE(down) << "no click at host " << hx << "," << hy;
    EXPECT_EQ(down->x, hx / kScale) << "a click at host " << hx << "," << hy;
    EXPECT_EQ(down->y, hy / kScale) << "a click at host " << hx << "," << hy;
    EXPECT_EQ(backend->input().pointer(), (std::pair{hx / kScale, hy / kScale}))
        << "the pointer at host " << hx << "," << hy;
  }
}

TEST_F(SdlScaleTest, TheCursorsPictureAndHotSpotAreScaled) {
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(x->display(), &event_base, &error_base)) GTEST_SKIP() << "the X server has no XFixes";
  // A 4 by 3 picture, every pixel its own, the hot spot at 3,1.
  std::vector<uint32_t> picture(12);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x111111u);
  backend->cursor()->warp_cursor(70, 50);
  backend->cursor()->set_cursor_image({77, 4, 3, 3, 1, picture.data()});
  const std::vector<uint32_t> want = enlarged(picture, 4, kScale);
  bool seen = false;
  for (int i = 0; i < 500 && !seen; ++i) {
    InputEvent e;
    while (backend->input().poll(e)) {
    }
    const test::ShownCursor c = test::cursor_shown_by(x->display());
    seen = c.width == 4 * kScale && c.height == 3 * kScale && c.hot_x == 3 * kScale && c.hot_y == 1 * kScale &&
           c.pixels == want;
    if (!seen) std::this_thread::sleep_for(milliseconds(10));
  }
  EXPECT_TRUE(seen) << "the server does not show the picture at twice its size, the hot spot at 6,2";
}

TEST(SdlScaleScreenTest, TheSaversWindowCoversEveryHostPixelAndWhatMakesNoSquareIsBlack) {
  // A host screen of odd size: its last column and row make no square.
  std::string why;
  auto x = test::XSession::start(why, 641, 481);
  if (!x) GTEST_SKIP() << why;
  x->set_desktop(0x00FF00);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("ORVANTA_SCALE", "2", 1);
  auto made = create("sdl", {});
  unsetenv("ORVANTA_SCALE");
  ASSERT_TRUE(made) << made.error();
  std::unique_ptr<Backend> backend = std::move(made.value());
  QuietHost host;
  backend->attach(host);
  const ScreenSize size = screen_size_of(backend->display().displays());
  ASSERT_EQ(size.width, 320);
  ASSERT_EQ(size.height, 240);
  host.screen_ = {320, 240, std::vector<uint32_t>(320 * 240, 0xFF0000)};
  host.screen_.pixels.back() = 0x0000FF;  // the bottom right pixel
  Surface s;
  s.id = 1;
  s.bounds = {0, 0, 320, 240};
  s.pixels = host.screen_.pixels.data();
  s.covers_screen = true;
  const Area damage[] = {s.bounds};
  test::present_image(backend->display(), host.screen_, damage, std::span<const Surface>(&s, 1));
  std::vector<uint32_t> want(641 * 481, 0);
  for (int y = 0; y < 480; ++y)
    for (int x0 = 0; x0 < 640; ++x0) want[y * 641 + x0] = x0 >= 638 && y >= 478 ? 0x0000FF : 0xFF0000;
  std::vector<uint32_t> got;
  for (int i = 0; i < 500 && got != want; ++i) {
    InputEvent e;
    while (backend->input().poll(e)) {
    }
    got = read_back(x->display(), 0, 0, 641, 481);
    if (got != want) std::this_thread::sleep_for(milliseconds(10));
  }
  EXPECT_TRUE(got == want) << "not the layer's screen in 2 by 2 squares over the whole host screen, black past them";
}

}  // namespace
}  // namespace win16::backend
