// The screen window at one host pixel per pixel on a real X server: the
// layer writes its frames into the buffer the back-end gives, which holds
// the frame last shown, so that a frame that changes a little shows the
// change and keeps the rest.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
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

std::vector<uint32_t> read_back(::Display *d, int width, int height) {
  std::vector<uint32_t> out;
  XImage *image = XGetImage(d, DefaultRootWindow(d), 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return out;
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) out.push_back(XGetPixel(image, col, row) & 0xFFFFFF);
  XDestroyImage(image);
  return out;
}

TEST(SdlScreenTest, TheBufferHoldsTheLastFrameAndAChangeOfPartShowsWithTheRestKept) {
  std::string why;
  auto x = test::XSession::start(why, 320, 240);
  if (!x) GTEST_SKIP() << why;
  setenv("SDL_VIDEODRIVER", "x11", 1);
  auto made = create("sdl", {});
  ASSERT_TRUE(made) << made.error();
  std::unique_ptr<Backend> backend = std::move(made.value());
  test::QuietHost host;
  backend->attach(host);
  const ScreenSize size = screen_size_of(backend->display().displays());
  ASSERT_EQ(size.width, 320);
  ASSERT_EQ(size.height, 240);
  // Every pixel of its own colour, so that a shifted or stale row shows.
  Image screen{320, 240, std::vector<uint32_t>(320 * 240)};
  for (size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<uint32_t>(i * 0x010307u) & 0xFFFFFF;
  Surface s;
  s.id = 1;
  s.bounds = {0, 0, 320, 240};
  s.pixels = screen.pixels.data();
  s.covers_screen = true;
  const std::span<const Surface> windows(&s, 1);
  const Area whole[] = {s.bounds};
  test::present_image(backend->display(), screen, whole, windows);
  auto shown = [&](const std::vector<uint32_t> &want) {
    std::vector<uint32_t> got;
    for (int i = 0; i < 500 && got != want; ++i) {
      InputEvent e;
      while (backend->input().poll(e)) {
      }
      got = read_back(x->display(), 320, 240);
      if (got != want) std::this_thread::sleep_for(milliseconds(10));
    }
    return got == want;
  };
  EXPECT_TRUE(shown(screen.pixels)) << "the first frame";

  const PixelBuffer next = backend->display().begin_frame(size, windows);
  ASSERT_TRUE(next.pixels);
  ASSERT_EQ(next.width, 320);
  ASSERT_EQ(next.height, 240);
  EXPECT_FALSE(next.stale) << "the same window's buffer";
  bool holds_last = true;
  for (int y = 0; y < 240; ++y)
    for (int x0 = 0; x0 < 320; ++x0) holds_last = holds_last && next.row(y)[x0] == screen.pixels[y * 320 + x0];
  EXPECT_TRUE(holds_last) << "the buffer does not hold the frame last shown";
  const Area part{100, 50, 30, 20};
  for (int y = part.y; y < part.y + part.height; ++y)
    for (int x0 = part.x; x0 < part.x + part.width; ++x0) {
      next.row(y)[x0] = 0xFFFFFF;
      screen.pixels[y * 320 + x0] = 0xFFFFFF;
    }
  backend->display().present(std::span<const Area>(&part, 1), windows);
  EXPECT_TRUE(shown(screen.pixels)) << "the changed part with the rest kept";
}

}  // namespace
}  // namespace win16::backend
