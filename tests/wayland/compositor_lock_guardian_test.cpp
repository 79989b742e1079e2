// The guardian on sway, where the compositor holds the lock: with no
// display connection of its own it starts a saver that locks the session
// (a stand-in that speaks the protocol and locks through
// ext-session-lock-v1), and when that saver is killed or hangs the session
// stays locked, no screenshot shows the desktop, and the next saver locks
// it again; the password ends it all with the saver's code. The sleep lock
// is let go only once the compositor has said the session is locked.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "base/unique_fd.h"
#include "support/wayland_session.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

constexpr uint32_t kDesktop = test::kWaylandDesktop;
constexpr uint32_t kLockColour = 0x2040a0;
constexpr int kExitCode = 7;

std::string bin(const std::string &name) {
  const char *dir = std::getenv("ORVANTA_BIN");
  return (dir ? std::string(dir) : std::string(ORVANTA_BUILD_DIR "/bin")) + "/" + name;
}

// How many pixels of the shot are of this colour.
long count(const test::PngImage &shot, uint32_t colour) {
  long n = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) n += shot.at(x, y) == colour;
  return n;
}

class CompositorLockGuardian : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    sway = test::WaylandSession::start(why);
    if (!sway) GTEST_SKIP() << why;
    char pattern[] = "/tmp/orvanta-wayland-guardian-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override {
    guardian.reset();
    if (!sway) return;
    if (HasFailure())
      std::fprintf(stderr, "the trace and screenshots are in %s; sway's log:\n%s\n", dir.c_str(), sway->log().c_str());
    else
      fs::remove_all(dir);
  }

  // The guardian as the saver's start-up runs it on Wayland, on sway's
  // socket and with no X display; environment: more "NAME=value".
  void start(const std::vector<std::string> &options = {}, const std::vector<std::string> &saver_options = {},
             const std::vector<std::string> &environment = {}, const std::vector<int> &inherited = {}) {
    std::vector<std::string> argv = {"env", "-u", "DISPLAY", "WAYLAND_DISPLAY=" + sway->wayland_display(),
                                     "XDG_RUNTIME_DIR=" + sway->runtime_dir()};
    argv.insert(argv.end(), environment.begin(), environment.end());
    for (const std::string &a :
         {bin("orvanta-guardian"), std::string("--compositor-lock"), std::string("--trace"), dir + "/trace"})
      argv.push_back(a);
    argv.insert(argv.end(), options.begin(), options.end());
    for (const std::string &a : {std::string("--"), bin("standin_lock_saver"), std::string("--pid-file"), dir + "/pid",
                                 std::string("--exit-code"), std::to_string(kExitCode)})
      argv.push_back(a);
    argv.insert(argv.end(), saver_options.begin(), saver_options.end());
    trace = std::make_unique<test::TraceWatch>(dir + "/trace");
    guardian = std::make_unique<test::Program>(argv, inherited);
  }

  // The saver's pid as the nth "locked" line tells it.
  long wait_locked(int nth) {
    auto line = trace->wait_for("locked", nth, {"by=\"compositor\""});
    EXPECT_TRUE(line) << "the session was not locked (" << nth << ")\n" << trace->text();
    return line ? test::field_number(*line, "pid") : -1;
  }

  // The pixels of all outputs together (the screenshot's rectangle holds
  // outputs of different sizes side by side, and nothing beside them).
  long output_pixels() {
    long n = 0;
    for (const test::WaylandOutput &o : sway->outputs()) n += static_cast<long>(o.width) * o.height;
    return n;
  }

  // Shots, for up to 10 s, until one shows the lock's colour on every
  // output, all over; the number of its pixels of that colour.
  long shot_locked(const std::string &name) {
    const long all = output_pixels();
    long locked = 0;
    const auto deadline = steady_clock::now() + seconds(10);
    do {
      locked = count(sway->screenshot(dir + "/" + name + ".png"), kLockColour);
      if (locked == all) break;
      std::this_thread::sleep_for(milliseconds(50));
    } while (steady_clock::now() < deadline);
    return locked;
  }

  // Screenshots in a loop until the nth saver has locked: none shows a
  // pixel of the desktop. The number of shots taken.
  int expect_no_desktop_until_locked(int nth, const std::string &when) {
    int shots = 0;
    const auto deadline = steady_clock::now() + seconds(10);
    while (steady_clock::now() < deadline) {
      const bool locked = trace->wait_for("locked", nth, {"by=\"compositor\""}, milliseconds(0)).has_value();
      test::PngImage shot = sway->screenshot(dir + "/" + when + std::to_string(shots) + ".png");
      ++shots;
      if (!shot.empty()) {
        EXPECT_EQ(count(shot, kDesktop), 0) << when << ": shot " << shots << " shows the desktop";
      }
      if (locked) break;
    }
    EXPECT_TRUE(trace->wait_for("locked", nth, {"by=\"compositor\""}, milliseconds(0))) << when << "\n"
                                                                                        << trace->text();
    return shots;
  }

  void expect_unlocks() {
    const long pid = test::field_number(trace->text().substr(trace->text().rfind("start")), "pid");
    ASSERT_GT(pid, 0) << trace->text();
    ASSERT_EQ(kill(static_cast<pid_t>(pid), SIGUSR1), 0);
    auto code = guardian->wait(seconds(10));
    ASSERT_TRUE(code) << "the guardian did not end after the password\n" << trace->text();
    EXPECT_EQ(*code, kExitCode) << "the guardian ends with the saver's code\n" << trace->text();
    EXPECT_TRUE(sway->can_lock()) << "the session is still locked after the password";
  }

  std::unique_ptr<test::WaylandSession> sway;
  std::string dir;
  std::unique_ptr<test::TraceWatch> trace;
  std::unique_ptr<test::Program> guardian;
};

TEST_F(CompositorLockGuardian, AKilledSaverLeavesTheSessionLockedAndTheNextLocksItAgain) {
  ASSERT_TRUE(sway->create_output());
  start();
  const long first = wait_locked(1);
  ASSERT_GT(first, 0);
  // Both outputs are the lock's, and no other locker gets in.
  ASSERT_EQ(sway->outputs().size(), 2u);
  EXPECT_EQ(shot_locked("locked"), output_pixels()) << "not all outputs are covered by the lock";
  EXPECT_FALSE(sway->can_lock()) << "another locker locked the session under the saver";
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const long pid = test::field_number(*trace->wait_for("locked", round), "pid");
    ASSERT_EQ(kill(static_cast<pid_t>(pid), SIGKILL), 0);
    expect_no_desktop_until_locked(round + 1, "after kill " + std::to_string(round));
    EXPECT_TRUE(trace->wait_for("ended", round, {"signal=9"})) << trace->text();
    EXPECT_NE(wait_locked(round + 1), pid) << "the same saver locked again";
  }
  EXPECT_FALSE(sway->can_lock()) << "another locker locked the session after the kills";
  EXPECT_EQ(shot_locked("again"), output_pixels()) << "not all outputs are covered after the kills";
  expect_unlocks();
  EXPECT_TRUE(trace->wait_for("exit", 1, {"code=7"})) << trace->text();
}

TEST_F(CompositorLockGuardian, AHungSaverIsKilledAndTheNextLocksItAgain) {
  start({"--hang-after", "1000"});
  const long first = wait_locked(1);
  ASSERT_GT(first, 0);
  ASSERT_EQ(kill(static_cast<pid_t>(first), SIGUSR2), 0);
  auto hung = trace->wait_for("hung", 1, {}, seconds(5));
  ASSERT_TRUE(hung) << trace->text();
  EXPECT_GE(test::field_number(*hung, "silent"), 1000);
  expect_no_desktop_until_locked(2, "after the hang");
  EXPECT_TRUE(trace->wait_for("ended", 1, {"signal=9"})) << trace->text();
  EXPECT_FALSE(sway->can_lock()) << "another locker locked the session after the hang";
  expect_unlocks();
}

TEST_F(CompositorLockGuardian, TheSleepLockIsLetGoOnlyOnceTheCompositorHasLocked) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  base::UniqueFd read_end(ends[0]), write_end(ends[1]);
  // The saver asks for the lock only a second after it started.
  start({}, {"--lock-after", "1000"}, {"XSS_SLEEP_LOCK_FD=" + std::to_string(write_end.get())}, {write_end.get()});
  write_end.reset();
  pollfd p{read_end.get(), POLLIN, 0};
  ASSERT_TRUE(trace->wait_for("start", 1)) << trace->text();
  EXPECT_EQ(poll(&p, 1, 600), 0) << "the sleep lock was let go before the session was locked\n" << trace->text();
  ASSERT_EQ(poll(&p, 1, 10'000), 1) << "the sleep lock was never let go\n" << trace->text();
  char byte;
  EXPECT_EQ(read(read_end.get(), &byte, 1), 0);
  const std::string text = trace->text();
  EXPECT_LT(text.find("locked"), text.find("sleep lock released")) << text;
  EXPECT_FALSE(sway->can_lock()) << "the sleep lock was let go while the session could still be locked by another";
  expect_unlocks();
}

// No compositor needed: one whose socket is gone has ended the session.
TEST(CompositorLockGuardianAlone, EndsWhenTheCompositorsSocketIsGoneAndNoSaverRuns) {
  char pattern[] = "/tmp/orvanta-wayland-guardian-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  test::TraceWatch trace(dir + "/trace");
  test::Program guardian({"env", "-u", "DISPLAY", "WAYLAND_DISPLAY=" + dir + "/wayland-gone", bin("orvanta-guardian"),
                          "--compositor-lock", "--trace", dir + "/trace", "--", "false"});
  auto code = guardian.wait(seconds(10));
  ASSERT_TRUE(code) << trace.text();
  EXPECT_EQ(*code, 1) << trace.text();
  EXPECT_TRUE(trace.wait_for("compositor gone", 1, {}, milliseconds(0))) << trace.text();
  EXPECT_TRUE(trace.wait_for("exit", 1, {"error=\"the compositor is gone\""}, milliseconds(0))) << trace.text();
  fs::remove_all(dir);
}

}  // namespace
