// The frames as the back-end's own buffer holds them: each window's pixels
// where it shows and the desktop only where no window covers the screen,
// whatever the buffer held before; and the screen read on demand, which
// holds what was drawn even before a frame shows it. A window that covers
// the screen alone draws straight into a buffer that lasts, and keeps its
// pixels whatever comes over it or takes the buffer away.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/headless_system.h"
#include "support/pump.h"
#include "window/window_manager.h"

namespace {

using win16::backend::Area;
using win16::backend::Image;
using win16::backend::PixelBuffer;
using win16::backend::ScreenSize;
using win16::backend::Surface;

// The headless back-end with a display of a test's own: the frames go to
// the test's buffers, and then on to the headless back-end.
class OwnDisplay : public win16::backend::Backend, public win16::backend::DisplayDriver {
 public:
  explicit OwnDisplay(std::unique_ptr<win16::backend::HeadlessBackend> inner) : inner_(std::move(inner)) {}

  void attach(win16::backend::Host &host) override {
    host_ = &host;
    inner_->attach(host);
  }
  std::string_view name() const override { return inner_->name(); }
  win16::backend::DisplayDriver &display() override { return *this; }
  win16::backend::InputDriver &input() override { return inner_->input(); }
  win16::backend::ClockDriver &clock() override { return inner_->clock(); }
  win16::backend::SoundDriver *sound() override { return inner_->sound(); }
  win16::backend::CursorDriver *cursor() override { return inner_->cursor(); }
  win16::backend::ScreenLockDriver *screen_lock() override { return inner_->screen_lock(); }
  std::vector<win16::backend::Display> displays() const override { return inner_->displays(); }
  void set_displays(std::vector<win16::backend::Display> d) override { inner_->set_displays(std::move(d)); }

 protected:
  std::unique_ptr<win16::backend::HeadlessBackend> inner_;
  win16::backend::Host *host_ = nullptr;
};

// A back-end that shows one buffer while the layer writes another, as a
// double-buffered display does, or that shows each window apart and takes
// no composed screen. Its buffers start as noise, so that a pixel the layer
// leaves unwritten shows.
class OtherBuffers final : public OwnDisplay {
 public:
  enum class Kind { Swapping, NoBuffer };
  OtherBuffers(std::unique_ptr<win16::backend::HeadlessBackend> inner, Kind kind)
      : OwnDisplay(std::move(inner)), kind_(kind) {}

  PixelBuffer begin_frame(ScreenSize size, std::span<const Surface>) override {
    if (kind_ == Kind::NoBuffer) return {};
    writing_ = 1 - shown_;
    Image &b = buffers_[writing_];
    b.width = size.width;
    b.height = size.height;
    b.pixels.resize(static_cast<size_t>(size.width) * size.height);
    for (size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    return {b.pixels.data(), b.width, b.height, b.width, true};
  }
  void present(std::span<const Area> damage, std::span<const Surface> windows) override {
    shown_ = writing_;
    presented.emplace_back(damage.begin(), damage.end());
    inner_->present(damage, windows);
  }
  const Image &shown() const { return buffers_[shown_]; }

  std::vector<std::vector<Area>> presented;

 private:
  Kind kind_;
  std::array<Image, 2> buffers_;
  int shown_ = 0;
  int writing_ = 0;
};

// A back-end whose buffer lasts from frame to frame, as a window surface
// does, and that can replace it (a resized host window) or lose it between
// frames (a host window destroyed under it). Its buffers are freed at once,
// so that a pixel written where a buffer was is caught.
class LastingBuffer final : public OwnDisplay {
 public:
  explicit LastingBuffer(std::unique_ptr<win16::backend::HeadlessBackend> inner) : OwnDisplay(std::move(inner)) {}

  PixelBuffer begin_frame(ScreenSize size, std::span<const Surface>) override {
    const bool remade = !buffer_ || replace_ || size.width != width_ || size.height != height_;
    if (remade) make(size);
    replace_ = false;
    return {buffer_.get(), width_, height_, width_, remade, true};
  }
  void present(std::span<const Area> damage, std::span<const Surface> windows) override {
    presented.emplace_back(damage.begin(), damage.end());
    inner_->present(damage, windows);
  }
  // What the buffer holds, as an image.
  Image shown() const {
    return {width_, height_,
            std::vector<uint32_t>(buffer_.get(), buffer_.get() + static_cast<size_t>(width_) * height_)};
  }
  const uint32_t *pixels() const { return buffer_.get(); }
  void replace_at_next_frame() { replace_ = true; }
  // Gone between frames, with the layer told first; a new one follows.
  void lose_now() {
    host_->frame_buffer_going();
    buffer_.reset();
  }

  std::vector<std::vector<Area>> presented;

 private:
  void make(ScreenSize size) {
    width_ = size.width;
    height_ = size.height;
    buffer_.reset();  // before the new one, so that it lands elsewhere
    buffer_ = std::make_unique<uint32_t[]>(static_cast<size_t>(width_) * height_);
    for (size_t i = 0; i < static_cast<size_t>(width_) * height_; ++i)
      buffer_[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  }

  std::unique_ptr<uint32_t[]> buffer_;
  int width_ = 0, height_ = 0;
  bool replace_ = false;
};

// A step of a case: what the program does before the next frame.
using Step = std::function<void(HWND a, HWND b)>;

struct Case {
  const char *name;
  RECT a, b;  // the back window and the front one, as x, y, width, height
  Step change;
};

void move_to(HWND w, int x, int y, int cx, int cy) { MoveWindow(w, x, y, cx, cy, TRUE); }

const Case kCases[] = {
    {"a window partly off the top and the left", {-50, -30, 200, 100}, {600, 400, 50, 50}, nullptr},
    {"a window past the right and the bottom", {950, 700, 200, 200}, {10, 10, 20, 20}, nullptr},
    {"the front window over part of the back one", {100, 100, 300, 200}, {250, 150, 300, 300}, nullptr},
    {"a window inside another", {100, 100, 400, 400}, {200, 200, 50, 50}, nullptr},
    {"a gap of desktop between two windows", {0, 0, 300, 768}, {310, 0, 300, 768}, nullptr},
    {"a window moved leaves the desktop where it was",
     {100, 100, 200, 200},
     {500, 500, 100, 100},
     [](HWND a, HWND) { move_to(a, 400, 300, 200, 200); }},
    {"a front window hidden shows the back one under it",
     {100, 100, 300, 300},
     {150, 150, 100, 100},
     [](HWND, HWND b) { ShowWindow(b, SW_HIDE); }},
    {"a window over the whole screen over another", {100, 100, 300, 300}, {0, 0, 1024, 768}, nullptr},
    {"a window over one that covers the screen, hidden",
     {0, 0, 1024, 768},
     {150, 150, 100, 100},
     [](HWND, HWND b) { ShowWindow(b, SW_HIDE); }},
    {"a window that covers the screen shrunk",
     {100, 100, 300, 300},
     {0, 0, 1024, 768},
     [](HWND, HWND b) { move_to(b, 0, 0, 500, 768); }},
    {"a drawing in the back window under the front one",
     {100, 100, 300, 300},
     {150, 150, 100, 100},
     [](HWND a, HWND) {
       HDC dc = GetDC(a);
       RECT r{0, 0, 300, 300};
       FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
       ReleaseDC(a, dc);
     }},
};

class FrameBufferTest : public test::HeadlessSystemTest {
 protected:
  void SetUp() override {
    HeadlessSystemTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Plain";
    RegisterClass(&wc);
  }

  win16::Compositor &compositor() { return system().windows().compositor(); }
  void frame() {
    test::pump_messages();
    clock += 1000;
    compositor().present_if_due(clock);
  }
  // A window filled with `color`, with a mark of another colour in its
  // top left corner so that a shifted copy shows.
  HWND window(const RECT &r, COLORREF color) {
    HWND w = CreateWindow("Plain", "", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right, r.bottom, 0, 0, 0, nullptr);
    HDC dc = GetDC(w);
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, r.right, r.bottom}, mark{0, 0, 7, 5};
    FillRect(dc, &all, brush);
    FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    DeleteObject(brush);
    ReleaseDC(w, dc);
    return w;
  }

  // The screen painted the plain way: the desktop, then every visible
  // window back to front over it.
  Image painted() {
    const win16::WindowManager &wm = system().windows();
    const ScreenSize size = compositor().size();
    Image out{size.width, size.height,
              std::vector<uint32_t>(static_cast<size_t>(size.width) * size.height, wm.desktop_color())};
    const auto &tops = wm.top_levels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
      const win16::Window *w = wm.get(*it);
      if (!w || !w->has_visible_style() || !w->surface) continue;
      for (int y = 0; y < w->surface->height(); ++y)
        for (int x = 0; x < w->surface->width(); ++x) {
          const int sx = w->rect.left + x, sy = w->rect.top + y;
          if (sx >= 0 && sy >= 0 && sx < size.width && sy < size.height)
            out.pixels[static_cast<size_t>(sy) * size.width + sx] = w->surface->row(y)[x];
        }
    }
    return out;
  }

  // Empty when the pixels are `want`'s; else where they first differ.
  static std::string difference(const uint32_t *got, int pitch, int width, int height, const Image &want) {
    if (width != want.width || height != want.height)
      return "a " + std::to_string(width) + "x" + std::to_string(height) + " screen";
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t g = got[static_cast<size_t>(y) * pitch + x], w = want.pixels[static_cast<size_t>(y) * width + x];
        if (g != w) {
          char text[96];
          std::snprintf(text, sizeof text, "at %d,%d 0x%06X, want 0x%06X", x, y, g, w);
          return text;
        }
      }
    return {};
  }
  static std::string difference(const Image &got, const Image &want) {
    return difference(got.pixels.data(), got.width, got.width, got.height, want);
  }
  std::string read_difference(const Image &want) {
    const win16::backend::PixelView v = compositor().image();
    return difference(v.pixels, v.pitch, v.width, v.height, want);
  }

  // Plays each case on a fresh pair of windows: the frame after they
  // appear and the frame after the case's change, as `shown` holds them.
  void play_cases(const std::function<const Image &()> &shown) {
    for (const Case &c : kCases) {
      HWND a = window(c.a, RGB(0x20, 0x40, 0x80));
      HWND b = window(c.b, RGB(0xE0, 0x80, 0x10));
      frame();
      EXPECT_EQ(difference(shown(), painted()), "") << c.name << ", first frame";
      if (c.change) {
        c.change(a, b);
        frame();
        EXPECT_EQ(difference(shown(), painted()), "") << c.name << ", after the change";
      }
      EXPECT_EQ(read_difference(painted()), "") << c.name << ", the screen as read";
      DestroyWindow(b);
      DestroyWindow(a);
      frame();
      EXPECT_EQ(difference(shown(), painted()), "") << c.name << ", the windows gone";
    }
  }

  uint64_t clock = 0;
};

TEST_F(FrameBufferTest, TheBufferShownHoldsTheWindowsWhereTheyShowAndTheDesktopElsewhere) {
  play_cases([this]() -> const Image & { return backend().shown(); });
}

TEST_F(FrameBufferTest, TheScreenReadHoldsWhatWasDrawnBeforeAFrameShowsIt) {
  HWND w = window({100, 100, 200, 100}, RGB(0, 0, 0xFF));
  frame();
  HDC dc = GetDC(w);
  RECT r{10, 10, 20, 20};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(w, dc);
  EXPECT_EQ(read_difference(painted()), "") << "read before the frame";
  const Image &shown = backend().shown();
  EXPECT_EQ(shown.pixels[115u * shown.width + 115], 0x0000FFu) << "shown before its frame";
  frame();
  EXPECT_EQ(shown.pixels[115u * shown.width + 115], 0xFFFFFFu);
  EXPECT_EQ(difference(shown, painted()), "");
}

TEST_F(FrameBufferTest, AScreenTheHostLostIsComposedWholeAtTheNextFrame) {
  window({100, 100, 200, 100}, RGB(0, 0, 0xFF));
  frame();
  backend().forget_presented();
  backend().host_event({win16::backend::InputEvent::Type::ScreenLost});
  frame();
  ASSERT_FALSE(backend().presented().empty());
  const ScreenSize size = compositor().size();
  EXPECT_EQ(backend().presented().back().damage, (std::vector<Area>{{0, 0, size.width, size.height}}));
}

// The frame tests on a back-end of the other kinds.
template <OtherBuffers::Kind kKind>
class OtherBuffersTest : public FrameBufferTest {
 protected:
  std::unique_ptr<win16::backend::Backend> offered(std::unique_ptr<win16::backend::HeadlessBackend> headless) override {
    auto made = std::make_unique<OtherBuffers>(std::move(headless), kKind);
    other = made.get();
    return made;
  }
  OtherBuffers *other = nullptr;
};

using SwappingBuffersTest = OtherBuffersTest<OtherBuffers::Kind::Swapping>;

TEST_F(SwappingBuffersTest, ABufferThatDoesNotHoldTheLastFrameIsComposedWhole) {
  play_cases([this]() -> const Image & { return other->shown(); });
  const ScreenSize size = compositor().size();
  ASSERT_FALSE(other->presented.empty());
  for (const auto &damage : other->presented)
    EXPECT_EQ(damage, (std::vector<Area>{{0, 0, size.width, size.height}})) << "a stale buffer's damage";
}

using NoBufferTest = OtherBuffersTest<OtherBuffers::Kind::NoBuffer>;

TEST_F(NoBufferTest, ABackEndThatShowsWindowsApartGetsTheirDamageAndTheScreenReadIsStillWhole) {
  HWND w = window({100, 100, 200, 100}, RGB(0, 0, 0xFF));
  frame();
  ASSERT_FALSE(other->presented.empty());
  const ScreenSize size = compositor().size();
  EXPECT_EQ(other->presented.back(), (std::vector<Area>{{0, 0, size.width, size.height}}))
      << "the first frame's damage";
  HDC dc = GetDC(w);
  RECT r{10, 10, 20, 20};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(w, dc);
  frame();
  EXPECT_EQ(other->presented.back(), (std::vector<Area>{{110, 110, 10, 10}}));
  for (const Case &c : kCases) {
    HWND a = window(c.a, RGB(0x20, 0x40, 0x80));
    HWND b = window(c.b, RGB(0xE0, 0x80, 0x10));
    frame();
    if (c.change) c.change(a, b);
    EXPECT_EQ(read_difference(painted()), "") << c.name;
    DestroyWindow(b);
    DestroyWindow(a);
  }
}

}  // namespace

namespace {

class LastingBufferTest : public FrameBufferTest {
 protected:
  std::unique_ptr<win16::backend::Backend> offered(std::unique_ptr<win16::backend::HeadlessBackend> headless) override {
    auto made = std::make_unique<LastingBuffer>(std::move(headless));
    lasting = made.get();
    return made;
  }
  const win16::Framebuffer &pixels_of(HWND w) { return *system().windows().get(w)->surface; }
  static void fill(HWND w, const RECT &r, COLORREF color) {
    HDC dc = GetDC(w);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(w, dc);
  }
  LastingBuffer *lasting = nullptr;
  const RECT kScreen{0, 0, 1024, 768};
};

TEST_F(LastingBufferTest, TheCasesShowAsPaintedThroughALastingBuffer) {
  play_cases([this]() -> const Image & {
    static Image shown;
    shown = lasting->shown();
    return shown;
  });
}

TEST_F(LastingBufferTest, AWindowAloneOverTheScreenDrawsStraightIntoTheBufferAndGivesItsPixelsBackUnderAnother) {
  HWND saver = window(kScreen, RGB(0, 0, 0x80));
  frame();
  ASSERT_TRUE(pixels_of(saver).lent()) << "covering the screen alone";
  EXPECT_EQ(pixels_of(saver).data(), lasting->pixels());
  EXPECT_EQ(difference(lasting->shown(), painted()), "");

  // Drawn straight in: in the buffer before any frame, and the frame only
  // presents what was drawn.
  fill(saver, {10, 20, 30, 60}, RGB(0xFF, 0, 0));
  EXPECT_EQ(lasting->pixels()[30u * 1024 + 15], 0xFF0000u);
  lasting->presented.clear();
  frame();
  EXPECT_EQ(lasting->presented.back(), (std::vector<Area>{{10, 20, 20, 40}}));

  // A window over it: the saver's pixels are its own again, and the buffer
  // holds both as they are painted, also what the saver draws under it.
  HWND box = window({300, 200, 200, 100}, RGB(0xE0, 0x80, 0x10));
  frame();
  EXPECT_FALSE(pixels_of(saver).lent()) << "with a window over it";
  fill(saver, {0, 0, 1024, 768}, RGB(0, 0x80, 0));
  frame();
  EXPECT_EQ(difference(lasting->shown(), painted()), "") << "a window over the saver";
  DestroyWindow(box);
  frame();
  EXPECT_TRUE(pixels_of(saver).lent()) << "alone again";
  EXPECT_EQ(difference(lasting->shown(), painted()), "") << "the window over it gone";
  EXPECT_EQ(lasting->pixels()[250u * 1024 + 400], 0x008000u) << "drawn under the window over it";
}

TEST_F(LastingBufferTest, ABufferReplacedOrLostTakesNoPixelsOfTheWindowWithIt) {
  HWND saver = window(kScreen, RGB(0, 0, 0x80));
  frame();
  ASSERT_TRUE(pixels_of(saver).lent());
  // Lost between frames: the layer is told first and keeps the pixels.
  fill(saver, {0, 0, 100, 100}, RGB(0xFF, 0xFF, 0));
  lasting->lose_now();
  EXPECT_FALSE(pixels_of(saver).lent());
  fill(saver, {100, 0, 200, 100}, RGB(0xFF, 0, 0xFF));
  frame();
  EXPECT_EQ(pixels_of(saver).at(50, 50), 0xFFFF00u) << "drawn before the buffer went";
  EXPECT_EQ(difference(lasting->shown(), painted()), "") << "after a buffer lost";
  ASSERT_TRUE(pixels_of(saver).lent()) << "in the new buffer";

  // Replaced at a frame, as a resized host window's surface is: the old
  // buffer is gone with the pixels, and the window is painted again.
  lasting->replace_at_next_frame();
  backend().host_event({win16::backend::InputEvent::Type::ScreenLost});
  frame();
  EXPECT_NE(GetUpdateRect(saver, nullptr, FALSE), 0) << "a paint is due";
  EXPECT_EQ(difference(lasting->shown(), painted()), "") << "after a buffer replaced";
  fill(saver, {0, 0, 1024, 768}, RGB(0x40, 0x40, 0x40));
  ValidateRect(saver, nullptr);
  frame();
  EXPECT_EQ(difference(lasting->shown(), painted()), "") << "painted again";

  // Resized and destroyed while drawing into the buffer.
  MoveWindow(saver, 0, 0, 1024, 700, TRUE);
  EXPECT_FALSE(pixels_of(saver).lent()) << "resized";
  fill(saver, {0, 0, 1024, 700}, RGB(0x10, 0x20, 0x30));
  frame();
  EXPECT_EQ(difference(lasting->shown(), painted()), "") << "resized";
  MoveWindow(saver, 0, 0, 1024, 768, TRUE);
  frame();
  ASSERT_TRUE(pixels_of(saver).lent());
  DestroyWindow(saver);
  frame();
  EXPECT_EQ(difference(lasting->shown(), painted()), "") << "destroyed";
}

TEST_F(LastingBufferTest, BlackOverANewWindowWritesNoneOfItsPages) {
  HWND saver = window(kScreen, RGB(0, 0, 0));
  // The mark in the corner was written; a window of its own is not.
  EXPECT_FALSE(pixels_of(saver).blank());
  HWND plain = CreateWindow("Plain", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, 0, 0, 0, nullptr);
  fill(plain, kScreen, RGB(0, 0, 0));
  EXPECT_TRUE(pixels_of(plain).blank()) << "black over black";
  frame();
  ASSERT_TRUE(pixels_of(plain).lent());
  EXPECT_EQ(difference(lasting->shown(), painted()), "") << "a blank window lent";
  fill(plain, {5, 5, 6, 6}, RGB(1, 1, 1));
  EXPECT_FALSE(pixels_of(plain).blank());
  fill(plain, kScreen, RGB(0, 0, 0));
  EXPECT_EQ(lasting->pixels()[5u * 1024 + 5], 0u) << "black over a pixel that was not";
}

}  // namespace
