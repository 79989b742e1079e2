// The desktop's cursors on a real X server, read back from it with XFixes:
// the layer's pictures as the server shows them over a window of the
// program, at once and without the program taking its events, hidden and
// shown again, and one host cursor kept per picture.
#include <gtest/gtest.h>

#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/table.h"
#include "resource/cursor_image.h"
#include "resource/resources.h"
#include "session/guardian/support/x_session.h"
#include "support/present_image.h"
#include "support/sdl_test_host.h"
#include "win16.h"

namespace win16::backend {
namespace {

using std::chrono::milliseconds;

using test::QuietHost;

using Shown = test::ShownCursor;
Shown shown_by(::Display *d) { return test::cursor_shown_by(d); }

// A stock cursor of the layer as the server should show it.
struct Stock {
  std::vector<uint32_t> pixels;
  CursorImage image;
  Shown shown;
};

class SdlCursorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    x = test::XSession::start(why, 320, 240);
    if (!x) GTEST_SKIP() << why;
    int event_base = 0, error_base = 0;
    if (!XFixesQueryExtension(x->display(), &event_base, &error_base)) GTEST_SKIP() << "the X server has no XFixes";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    auto made = create("sdl", {});
    ASSERT_TRUE(made) << made.error();
    backend = std::move(made.value());
    ASSERT_TRUE(backend->cursor()) << "the desktop back-end offers a cursor";
    backend->attach(host);
    // One window of the program at 40,40, 120 by 80, the pointer over it.
    host.screen_ = {320, 240, std::vector<uint32_t>(320 * 240, 0xC0C0C0)};
    window_pixels.assign(120 * 80, 0xC0C0C0);
    Surface s;
    s.id = 1;
    s.bounds = {40, 40, 120, 80};
    s.pixels = window_pixels.data();
    s.title = "Cursors";
    s.active = true;
    const Area damage[] = {s.bounds};
    test::present_image(backend->display(), host.screen_, damage, std::span<const Surface>(&s, 1));
    backend->cursor()->warp_cursor(100, 80);
  }

  Stock stock(LPCSTR id) {
    const Win16CursorResource *c = resources.cursor(resources.load_cursor(0, id));
    Stock out;
    if (!c) return out;
    out.pixels = cursor_pixels(*c);
    out.image = {static_cast<uint32_t>(LOWORD(id)), c->width, c->height, c->hot_x, c->hot_y, out.pixels.data()};
    out.shown = {c->width, c->height, c->hot_x, c->hot_y, out.pixels, 0};
    return out;
  }

  // What the server shows once it is what done wants, within 5 s; the
  // last seen otherwise. Events are read only when asked, as a program
  // waiting for its window would.
  Shown shown_when(const std::function<bool(const Shown &)> &done, bool read_events = false) {
    Shown s;
    for (int i = 0; i < 500; ++i) {
      if (read_events) {
        InputEvent e;
        while (backend->input().poll(e)) {
        }
      }
      s = shown_by(x->display());
      if (done(s)) break;
      std::this_thread::sleep_for(milliseconds(10));
    }
    return s;
  }
  Shown shown_as(const Stock &want, bool read_events = false) {
    return shown_when([&](const Shown &s) { return s == want.shown; }, read_events);
  }

  std::unique_ptr<test::XSession> x;
  QuietHost host;
  std::unique_ptr<Backend> backend;
  std::vector<uint32_t> window_pixels;
  Resources resources;
};

bool all_clear(const Shown &s) {
  for (uint32_t p : s.pixels)
    if (p >> 24) return false;
  return !s.pixels.empty();
}

TEST_F(SdlCursorsTest, TheServerShowsTheLayersPicturesAtOnceHiddenAndShownAgain) {
  Stock arrow = stock(IDC_ARROW), wait = stock(IDC_WAIT), ibeam = stock(IDC_IBEAM);
  ASSERT_FALSE(wait.pixels.empty());
  // The window comes up under the pointer with the arrow.
  backend->cursor()->set_cursor_image(arrow.image);
  EXPECT_TRUE(shown_as(arrow, true) == arrow.shown) << "no arrow over the window";
  // From here on no event is read: the program is busy.
  backend->cursor()->set_cursor_image(wait.image);
  EXPECT_TRUE(shown_as(wait) == wait.shown) << "the hourglass did not show while the program took no events";
  backend->cursor()->show_cursor(false);
  EXPECT_TRUE(all_clear(shown_when(all_clear))) << "the cursor is still seen when hidden";
  backend->cursor()->set_cursor_image(ibeam.image);
  EXPECT_TRUE(all_clear(shown_when(all_clear))) << "a new shape shows while hidden";
  backend->cursor()->show_cursor(true);
  EXPECT_TRUE(shown_as(ibeam) == ibeam.shown) << "shown again, the I-beam";
}

TEST_F(SdlCursorsTest, APictureThatComesAgainIsTheSameHostCursor) {
  Stock arrow = stock(IDC_ARROW), wait = stock(IDC_WAIT);
  backend->cursor()->set_cursor_image(wait.image);
  const Shown first = shown_as(wait, true);
  ASSERT_TRUE(first == wait.shown);
  backend->cursor()->set_cursor_image(arrow.image);
  ASSERT_TRUE(shown_as(arrow) == arrow.shown);
  backend->cursor()->set_cursor_image(wait.image);
  const Shown again = shown_as(wait);
  ASSERT_TRUE(again == wait.shown);
  EXPECT_EQ(again.serial, first.serial) << "a second host cursor was made for the same picture";
}

}  // namespace
}  // namespace win16::backend
