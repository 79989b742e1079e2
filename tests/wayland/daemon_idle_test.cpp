// orvanta-daemon on sway: the idle time is the compositor's idle
// notification, even with Xwayland's DISPLAY beside it. The saver starts
// after the timeout and not before, not while a window keeps the screen
// awake, again once it closes, and after a new timeout from win.ini
// without a restart. The saver is the daemon tests' stand-in, which
// reports each start, and last the real one on its Wayland back-end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "session/daemon/session/support/desktop_session.h"
#include "support/wayland_session.h"

namespace {

using daemon_test::Clock;
using daemon_test::DesktopSession;
using daemon_test::Ms;

constexpr const char *kTwoSeconds = "[windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=2\r\n";

class DaemonOnWayland : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    sway = test::WaylandSession::start(why);
    if (!sway) GTEST_SKIP() << why;
  }
  void TearDown() override {
    if (!sway) return;
    if (auto code = session.stop_daemon()) {
      EXPECT_EQ(*code, 0) << session.daemon_log();
    }
    if (HasFailure()) std::fprintf(stderr, "sway's log:\n%s\n", sway->log().c_str());
  }

  // The daemon on sway's socket, with no session bus of the test's to own
  // a name on and Xwayland's display beside it, as a Wayland session has.
  bool start_daemon() {
    if (!session.start_daemon({"WAYLAND_DISPLAY=" + sway->runtime_dir() + "/" + sway->wayland_display(),
                               "DISPLAY=" + sway->x_display(),
                               "DBUS_SESSION_BUS_ADDRESS=unix:path=" + session.folder() + "/no-session-bus",
                               "SDL_AUDIODRIVER=dummy", "ORVANTA_BACKEND=", "ORVANTA_SCRIPT=",
                               "LSAN_OPTIONS=suppressions=" ORVANTA_TESTS_DIR "/desktop/lsan.supp"}))
      return false;
    return session.wait_for_log("the idle time is told by the Wayland compositor");
  }

  // A key on the seat, as a person's typing.
  void make_input() { ASSERT_TRUE(sway->key("Shift_L")); }

  // The time between `since` (taken before what began the idle stretch,
  // so that it can only be longer) and the saver's start: the timeout or
  // a little more.
  void expect_start_after(Clock::time_point since, int timeout_ms) {
    auto early = session.next_report(Ms(timeout_ms - 300));
    EXPECT_FALSE(early) << "started before the timeout: " << *early << "\n" << session.daemon_log();
    auto start = session.next_report(Ms(10'000));
    ASSERT_TRUE(start) << "no saver within the timeout and 10 s more\n" << session.daemon_log();
    auto waited = std::chrono::duration_cast<Ms>(Clock::now() - since).count();
    EXPECT_GE(waited, timeout_ms - 10) << *start;
  }

  void expect_no_start(int within_ms, const std::string &why) {
    auto report = session.next_report(Ms(within_ms));
    EXPECT_FALSE(report) << why << ": " << *report << "\n" << session.daemon_log();
  }

  std::unique_ptr<test::WaylandSession> sway;
  DesktopSession session;
};

TEST_F(DaemonOnWayland, StartsTheSaverAfterTheTimeoutWithoutInputAndNotBefore) {
  session.write_win_ini(kTwoSeconds);
  ASSERT_TRUE(start_daemon()) << session.daemon_log();
  // Input in between starts the count again.
  make_input();
  expect_no_start(1'300, "started before the timeout");
  auto input = Clock::now();
  make_input();
  expect_start_after(input, 2'000);
}

TEST_F(DaemonOnWayland, ASaverThatEndsWhileNoOneIsBackStartsAgainOnlyAfterInput) {
  session.write_win_ini(kTwoSeconds);
  ASSERT_TRUE(start_daemon()) << session.daemon_log();
  ASSERT_TRUE(session.next_report(Ms(5'000))) << session.daemon_log();
  session.end_savers();
  expect_no_start(3'500, "started again though no one came back");
  auto input = Clock::now();
  make_input();
  expect_start_after(input, 2'000);
}

TEST_F(DaemonOnWayland, AWindowThatKeepsTheScreenAwakeKeepsTheSaverAwayUntilItCloses) {
  session.write_win_ini(kTwoSeconds);
  ASSERT_TRUE(sway->open_awake_window());
  ASSERT_TRUE(start_daemon()) << session.daemon_log();
  make_input();
  expect_no_start(4'500, "started while a window keeps the screen awake");
  auto closed = Clock::now();
  ASSERT_TRUE(sway->close_awake_window());
  expect_start_after(closed, 2'000);
}

TEST_F(DaemonOnWayland, ANewTimeoutInWinIniCountsWithoutARestart) {
  for (const char *before : {"[windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=600\r\n",
                             "[windows]\r\nScreenSaveActive=0\r\nScreenSaveTimeOut=2\r\n"}) {
    SCOPED_TRACE(before);
    session.write_win_ini(before);
    ASSERT_TRUE(start_daemon()) << session.daemon_log();
    expect_no_start(3'000, "started before the new timeout was set");
    auto changed = Clock::now();
    session.write_win_ini(kTwoSeconds);
    expect_start_after(changed, 2'000);
    session.end_savers();
    ASSERT_EQ(session.stop_daemon(), 0) << session.daemon_log();
  }
}

TEST_F(DaemonOnWayland, TheRealSaverCoversEveryOutputAndAKeyEndsIt) {
  ASSERT_TRUE(sway->create_output());
  session.use_saver(ORVANTA_BIN_DIR "/orvanta");
  session.write_win_ini(kTwoSeconds);
  ASSERT_TRUE(start_daemon()) << session.daemon_log();
  auto input = Clock::now();
  make_input();
  ASSERT_TRUE(session.wait_for_log("started " ORVANTA_BIN_DIR "/orvanta /s", Ms(10'000))) << session.daemon_log();
  EXPECT_GE(std::chrono::duration_cast<Ms>(Clock::now() - input).count(), 1'990) << session.daemon_log();
  // The layer closes the sleep-lock pipe at its first frame over the screen.
  ASSERT_TRUE(session.wait_for_log("the screen is covered", Ms(10'000))) << session.daemon_log();
  // Each output, side by side in the shot, shows it once the compositor
  // has drawn its next frame.
  const std::vector<test::WaylandOutput> outputs = sway->outputs();
  ASSERT_EQ(outputs.size(), 2u);
  auto not_black = [&](const test::PngImage &shot) {
    long n = shot.empty() ? 1 : 0;
    int left = 0;
    for (const test::WaylandOutput &o : outputs) {
      for (int y = 0; y < o.height && y < shot.height; ++y)
        for (int x = left; x < left + o.width && x < shot.width; ++x) n += shot.at(x, y) != 0;
      left += o.width;
    }
    return n;
  };
  long left_over = 1;
  for (auto end = Clock::now() + Ms(10'000); left_over != 0 && Clock::now() < end;)
    left_over = not_black(sway->screenshot(session.folder() + "/covered.png"));
  EXPECT_EQ(left_over, 0) << "pixels of the outputs the saver does not cover black";
  make_input();
  EXPECT_TRUE(session.wait_for_log("the saver exited with code 0", Ms(10'000))) << session.daemon_log();
}

}  // namespace
