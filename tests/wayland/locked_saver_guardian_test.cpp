// The locked saver itself on sway, under the guardian its start-up runs
// (with --compositor-lock): a saver killed while locked, or one whose
// player hangs, leaves the session locked with none of the desktop in
// sight; the guardian starts it again, the new one locks the session
// again, a key brings the prompt and the password ends it all with 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/wayland_session.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

constexpr const char *kLockedIni = "[ScreenSaver]\r\nPassword=kiC\r\n[Screen Saver.Orvanta]\r\nPassworded=1\r\n";

std::string build(const std::string &path) { return std::string(ORVANTA_BUILD_DIR) + "/" + path; }

using test::desktop_pixels;

class LockedSaverUnderTheGuardian : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    sway = test::WaylandSession::start(why);
    if (!sway) GTEST_SKIP() << why;
    char pattern[] = "/tmp/orvanta-wayland-locked-XXXXXX";
    dir = mkdtemp(pattern);
    const fs::path windows = fs::path(dir) / "prefix/drive_c/WINDOWS";
    fs::create_directories(windows / "SYSTEM");
    fs::permissions(fs::path(dir) / "prefix", fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(windows / "CONTROL.INI", std::ios::binary) << kLockedIni;
  }
  void TearDown() override {
    run.reset();
    if (!sway) return;
    if (HasFailure())
      std::fprintf(stderr, "traces and screenshots in %s\nthe guardian's trace:\n%s\nsway's log:\n%s\n", dir.c_str(),
                   guardian ? guardian->text().c_str() : "", sway->log().c_str());
    else
      fs::remove_all(dir);
  }

  // A player of the tests' in place of the real one, and an animation
  // for it to play.
  void use_player(const std::string &player) {
    const fs::path windows = fs::path(dir) / "prefix/drive_c/WINDOWS";
    fs::copy_file(fs::path(player) / "OA_VIDEO.DLL", windows / "SYSTEM/OA_VIDEO.DLL");
    std::ofstream(windows / "TEST.OA", std::ios::binary) << "OA";
  }

  // `orvanta /s` as a session starts it: Xwayland's DISPLAY beside the
  // compositor's socket.
  void start(const std::vector<std::string> &environment = {}) {
    std::vector<std::string> argv = {"env",
                                     "WAYLAND_DISPLAY=" + sway->wayland_display(),
                                     "XDG_RUNTIME_DIR=" + sway->runtime_dir(),
                                     sway->x_display().empty() ? "DISPLAY=" : "DISPLAY=" + sway->x_display(),
                                     "SDL_AUDIODRIVER=dummy",
                                     "ORVANTA_BACKEND=",
                                     "ORVANTA_SCRIPT=",
                                     "ORVANTA_PREFIX=" + dir + "/prefix",
                                     "ORVANTA_TRACE=" + dir + "/trace",
                                     "ORVANTA_GUARDIAN_TRACE=" + dir + "/guardian",
                                     "LSAN_OPTIONS=suppressions=" ORVANTA_TESTS_DIR "/desktop/lsan.supp"};
    argv.insert(argv.end(), environment.begin(), environment.end());
    argv.push_back(build("bin/orvanta"));
    argv.push_back("/s");
    guardian = std::make_unique<test::TraceWatch>(dir + "/guardian");
    trace = std::make_unique<test::TraceWatch>(dir + "/trace");
    run = std::make_unique<test::Program>(argv);
  }

  // The nth saver the guardian started has locked the session; its pid.
  long wait_locked(int nth) {
    auto line = guardian->wait_for("locked", nth, {"by=\"compositor\""}, seconds(20));
    EXPECT_TRUE(line) << "no saver locked the session (" << nth << ")\n" << guardian->text() << "\n" << trace->text();
    return line ? test::field_number(*line, "pid") : -1;
  }

  // Screenshots in a loop until the nth saver has locked: none shows a
  // pixel of the desktop.
  void expect_no_desktop_until_locked(int nth, const std::string &when) {
    int shots = 0;
    const auto deadline = steady_clock::now() + seconds(20);
    while (steady_clock::now() < deadline) {
      const bool locked = guardian->wait_for("locked", nth, {"by=\"compositor\""}, milliseconds(0)).has_value();
      const test::PngImage shot = sway->screenshot(dir + "/" + when + "-" + std::to_string(shots++) + ".png");
      if (!shot.empty()) {
        EXPECT_EQ(desktop_pixels(shot), 0) << when << ": shot " << shots << " shows the desktop";
      }
      if (locked) return;
    }
    ADD_FAILURE() << when << ": no saver locked again\n" << guardian->text();
  }

  // A key brings the prompt of the saver now running; the password ends
  // it, and with it the guardian, with 0, and the session is open.
  void expect_prompt_and_unlock() {
    ASSERT_TRUE(sway->key("space"));
    ASSERT_TRUE(trace->wait_for("show", 1, {"class=\"#32770\""}, seconds(10))) << "no prompt\n" << trace->text();
    EXPECT_EQ(desktop_pixels(sway->screenshot(dir + "/prompt.png")), 0) << "the desktop shows with the prompt";
    ASSERT_TRUE(sway->type("abc"));
    ASSERT_TRUE(sway->key("Return"));
    const auto code = run->wait(seconds(10));
    ASSERT_TRUE(code) << "the guardian did not end after the password\n" << guardian->text();
    EXPECT_EQ(*code, 0) << guardian->text();
    EXPECT_TRUE(guardian->wait_for("unlocked", 1, {}, milliseconds(0))) << guardian->text();
    EXPECT_TRUE(sway->can_lock()) << "the session is still locked after the password";
  }

  std::unique_ptr<test::WaylandSession> sway;
  std::string dir;
  std::unique_ptr<test::TraceWatch> guardian, trace;
  std::unique_ptr<test::Program> run;
};

TEST_F(LockedSaverUnderTheGuardian, AKilledSaverLeavesTheSessionLockedAndTheNextAsksForThePassword) {
  start();
  ASSERT_TRUE(guardian->wait_for("supervise", 1, {"lock=\"compositor\""}, seconds(10)))
      << "the start-up did not run the guardian as a supervisor\n"
      << trace->text();
  const long first = wait_locked(1);
  ASSERT_GT(first, 0);
  EXPECT_NE(run->pid(), first) << "the process that was started is the guardian, the saver its child";
  EXPECT_FALSE(sway->can_lock()) << "another locker locked the session the saver holds";
  ASSERT_EQ(kill(static_cast<pid_t>(first), SIGKILL), 0);
  expect_no_desktop_until_locked(2, "killed");
  EXPECT_TRUE(guardian->wait_for("ended", 1, {"signal=9"}, milliseconds(0))) << guardian->text();
  const long second = wait_locked(2);
  EXPECT_NE(second, first) << "the saver was not started again";
  EXPECT_FALSE(sway->can_lock()) << "another locker locked the session after the kill";
  expect_prompt_and_unlock();
}

TEST_F(LockedSaverUnderTheGuardian, APlayerThatHangsIsKilledAndTheNextSaverAsksForThePassword) {
  use_player(build("test_players/full"));
  start({"ORVANTA_TEST_PLAYER_HANG_ONCE=" + dir + "/hung"});
  const long first = wait_locked(1);
  ASSERT_GT(first, 0);
  // Its player hangs at once; the lock, on its connection, holds.
  EXPECT_FALSE(sway->can_lock()) << "another locker locked the session while the saver hung";
  auto hung = guardian->wait_for("hung", 1, {}, seconds(15));
  ASSERT_TRUE(hung) << guardian->text() << "\n" << trace->text();
  EXPECT_EQ(test::field_number(*hung, "pid"), first);
  EXPECT_GE(test::field_number(*hung, "silent"), 3000);
  expect_no_desktop_until_locked(2, "hung");
  EXPECT_NE(wait_locked(2), first) << "the saver was not started again";
  EXPECT_FALSE(sway->can_lock()) << "another locker locked the session after the hang";
  expect_prompt_and_unlock();
}

}  // namespace
