// The lock of a screen saver that asks for a password: on from the first
// frame in which a window covers the screen, off once the program itself
// uncovers it, a line across the top while the host refuses it, and the
// sleep lock kept until the screen is both covered and locked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/headless_system.h"
#include "support/partial_backend.h"
#include "support/pump.h"
#include "window/window_manager.h"

namespace {

constexpr uint32_t kLineBackground = 0xC00000;

class ScreenLockTest : public test::HeadlessSystemTest {
 protected:
  void SetUp() override {
    // The sleep lock as xss-lock hands it over: the layer takes it at start.
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    sleep_read = ends[0];
    // Above the standard three, as the layer requires of it.
    sleep_write = fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
    close(ends[1]);
    setenv("XSS_SLEEP_LOCK_FD", std::to_string(sleep_write).c_str(), 1);
    HeadlessSystemTest::SetUp();
    unsetenv("XSS_SLEEP_LOCK_FD");
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "Cover";
    RegisterClass(&wc);
  }
  void TearDown() override {
    HeadlessSystemTest::TearDown();
    close(sleep_read);
  }
  bool lock_screen() const override { return locks; }

  HWND cover() {
    HWND w = CreateWindow("Cover", "", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                          GetSystemMetrics(SM_CYSCREEN), 0, 0, 0, nullptr);
    frame();
    return w;
  }
  // Takes the host's events and presents what waits, well after the last
  // frame.
  void frame() {
    test::pump_messages();
    clock += 1000;
    system().windows().compositor().present_if_due(clock);
    clock += 1000;
    system().windows().compositor().present_if_due(clock);
  }
  uint32_t pixel(int x, int y) {
    const auto &image = system().windows().compositor().image();
    return image.pixels[static_cast<size_t>(y) * image.width + x];
  }
  bool sleep_lock_released() {
    pollfd p{sleep_read, POLLIN, 0};
    char byte;
    return poll(&p, 1, 0) == 1 && read(sleep_read, &byte, 1) == 0;
  }
  bool traced(const std::string &line) { return trace_text().find(line) != std::string::npos; }

  bool locks = true;
  uint64_t clock = 0;
  int sleep_read = -1;
  int sleep_write = -1;
};

TEST_F(ScreenLockTest, ACoveringWindowLocksAndTheProgramUncoveringItUnlocks) {
  HWND w = cover();
  EXPECT_TRUE(backend().lock_status().on);
  EXPECT_TRUE(traced(" lock on=1\n")) << trace_text();
  EXPECT_TRUE(traced(" lock held\n")) << trace_text();
  EXPECT_TRUE(sleep_lock_released()) << "covered and locked, the machine may sleep";
  EXPECT_EQ(pixel(2, 2), 0x000000u) << "a held lock says nothing on the screen";
  ShowWindow(w, SW_HIDE);
  frame();
  EXPECT_FALSE(backend().lock_status().on) << "the password was typed and the window hidden";
  EXPECT_TRUE(traced(" lock on=0\n")) << trace_text();
}

TEST_F(ScreenLockTest, WhileTheHostRefusesTheLockTheScreenSaysSoAndTheMachineMayNotSleep) {
  backend().refuse_lock("another program holds the keyboard");
  cover();
  EXPECT_TRUE(traced(" lock refused reason=\"another program holds the keyboard\"\n")) << trace_text();
  EXPECT_EQ(pixel(2, 2), kLineBackground) << "no line across the top";
  EXPECT_FALSE(sleep_lock_released()) << "the machine may sleep with the screen not locked";
  backend().refuse_lock("");
  frame();
  EXPECT_TRUE(traced(" lock held\n")) << trace_text();
  EXPECT_EQ(pixel(2, 2), 0x000000u) << "the line stays once the lock is held";
  EXPECT_TRUE(sleep_lock_released());
}

// A compositor confirms the session lock a moment after it was asked, and
// the frame that covered the screen may be the last for a long while (a
// still picture): the sleep lock goes once the lock is held, with no frame
// after it.
TEST_F(ScreenLockTest, ALockConfirmedAfterTheCoveringFrameLetsTheSleepLockGoWithoutAnotherFrame) {
  backend().defer_lock();
  cover();
  EXPECT_TRUE(traced(" lock on=1\n")) << trace_text();
  EXPECT_FALSE(traced(" lock held\n")) << trace_text();
  EXPECT_FALSE(sleep_lock_released()) << "the machine may sleep before the lock is held";
  EXPECT_EQ(pixel(2, 2), 0x000000u) << "a lock not yet confirmed, for no reason, says nothing";
  backend().confirm_lock();
  test::pump_messages();
  EXPECT_TRUE(traced(" lock held\n")) << trace_text();
  EXPECT_TRUE(sleep_lock_released()) << "held, the lock lets the machine sleep at once";
}

TEST_F(ScreenLockTest, TheLineLiesOverWhatTheWindowDrawsInTheBufferTheBackEndShows) {
  backend().refuse_lock("another program holds the keyboard");
  HWND w = cover();
  // A drawing across the line's rows and below them.
  HDC dc = GetDC(w);
  RECT r{0, 0, 40, 200};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(w, dc);
  frame();
  const win16::backend::Image &shown = backend().shown();
  ASSERT_FALSE(shown.pixels.empty());
  EXPECT_EQ(shown.pixels[2u * shown.width + 2], kLineBackground) << "the line, under the drawing";
  EXPECT_EQ(shown.pixels[150u * shown.width + 2], 0xFFFFFFu) << "the drawing below the line";
  const win16::backend::PixelView read = system().windows().compositor().image();
  ASSERT_EQ(read.width, shown.width);
  for (int y = 0; y < read.height; ++y)
    for (int x = 0; x < read.width; ++x)
      if (read.at(x, y) != shown.pixels[static_cast<size_t>(y) * shown.width + x])
        FAIL() << "the screen as read and as shown differ at " << x << "," << y;
}

TEST_F(ScreenLockTest, AProgramThatEndsCoveringTheScreenLeavesItLocked) {
  // An end of any other kind than the unlock (an error, a signal) keeps
  // the lock for the guardian; destroying the windows after that changes
  // nothing.
  HWND w = cover();
  system().windows().program_ending();
  DestroyWindow(w);
  frame();
  EXPECT_TRUE(backend().lock_status().on);
  EXPECT_FALSE(traced(" lock on=0\n")) << trace_text();
}

TEST_F(ScreenLockTest, AProgramThatEndsRightAfterUncoveringTheScreenUnlocksWithoutAnotherFrame) {
  HWND w = cover();
  ShowWindow(w, SW_HIDE);
  system().windows().program_ending();
  EXPECT_FALSE(backend().lock_status().on);
  EXPECT_TRUE(traced(" lock on=0\n")) << trace_text();
}

class NoScreenLockTest : public ScreenLockTest {
 protected:
  std::unique_ptr<win16::backend::Backend> offered(std::unique_ptr<win16::backend::HeadlessBackend> headless) override {
    return std::make_unique<test::PartialBackend>(std::move(headless), test::OfferedDrivers{.screen_lock = false});
  }
};

TEST_F(NoScreenLockTest, ABackEndThatCannotLockLeavesALockedRunSayingSoAndTheMachineAwake) {
  HWND w = cover();
  EXPECT_TRUE(traced(" lock on=1\n")) << trace_text();
  EXPECT_TRUE(traced(" lock refused reason=\"this display offers no screen lock\"\n")) << trace_text();
  EXPECT_FALSE(traced(" lock held\n")) << trace_text();
  EXPECT_EQ(pixel(2, 2), kLineBackground) << "no line across the top";
  EXPECT_FALSE(sleep_lock_released()) << "the machine may sleep with the screen not locked";
  ShowWindow(w, SW_HIDE);
  frame();
  EXPECT_TRUE(traced(" lock on=0\n")) << trace_text();
}

class UnlockedRunTest : public ScreenLockTest {
 protected:
  void SetUp() override {
    locks = false;
    ScreenLockTest::SetUp();
  }
};

TEST_F(UnlockedRunTest, ASaverWithoutAPasswordNeverLocksAndLetsTheMachineSleepOnceCovered) {
  cover();
  EXPECT_FALSE(backend().lock_status().on);
  EXPECT_FALSE(traced(" lock ")) << trace_text();
  EXPECT_TRUE(sleep_lock_released());
}

}  // namespace
