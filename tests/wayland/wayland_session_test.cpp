// The Wayland desktop the tests stand on, tried with what already runs on
// it: sway comes up headless with its outputs, grim sees its desktop, a
// locker can lock it, and the saver covers it black until a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/wayland_session.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

constexpr uint32_t kDesktop = test::kWaylandDesktop;

bool all(const test::PngImage &shot, uint32_t colour, int x, int y, int width, int height) {
  if (x + width > shot.width || y + height > shot.height) return false;
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column)
      if (shot.at(column, row) != colour) return false;
  return true;
}

class WaylandSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    sway = test::WaylandSession::start(why);
    if (!sway) GTEST_SKIP() << why;
    dir = (fs::temp_directory_path() / ("orvanta-wayland-test-" + std::to_string(getpid()))).string();
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!sway) return;
    if (HasFailure())
      std::fprintf(stderr, "the screenshots are in %s; sway's log:\n%s\n", dir.c_str(), sway->log().c_str());
    else
      fs::remove_all(dir);
  }

  // Shots, for up to 10 s, until one is colour in the rectangle x, y,
  // width, height (all of it when width is 0); the last one.
  test::PngImage shot_until_all(uint32_t colour, const std::string &name, int x = 0, int y = 0, int width = 0,
                                int height = 0) {
    test::PngImage shot;
    const auto deadline = steady_clock::now() + seconds(10);
    do {
      shot = sway->screenshot(dir + "/" + name + ".png");
      if (!shot.empty() && all(shot, colour, x, y, width ? width : shot.width, width ? height : shot.height)) break;
      std::this_thread::sleep_for(milliseconds(50));
    } while (steady_clock::now() < deadline);
    return shot;
  }

  std::unique_ptr<test::WaylandSession> sway;
  std::string dir;
};

TEST_F(WaylandSessionTest, SwayComesUpWithOneOutputThatGrimSeesAndALockerLocks) {
  const std::vector<test::WaylandOutput> outputs = sway->outputs();
  ASSERT_EQ(outputs.size(), 1u) << sway->swaymsg({"-t", "get_outputs"}).value_or("swaymsg failed");
  EXPECT_EQ(outputs[0].name, "HEADLESS-1");
  ASSERT_GT(outputs[0].width, 0);
  test::PngImage shot = shot_until_all(kDesktop, "desktop");
  ASSERT_FALSE(shot.empty()) << "grim took no screenshot";
  EXPECT_EQ(shot.width, outputs[0].width);
  EXPECT_EQ(shot.height, outputs[0].height);
  EXPECT_EQ(shot.at(shot.width / 2, shot.height / 2), kDesktop) << "not the desktop's colour";
  // Locked, unlocked and locked again: each asking leaves the session as
  // it found it.
  EXPECT_TRUE(sway->can_lock());
  EXPECT_TRUE(sway->can_lock());
  EXPECT_EQ(shot_until_all(kDesktop, "unlocked").at(0, 0), kDesktop) << "the locker left the screen covered";
  // While another locker holds the session, no second one can lock it.
  ASSERT_TRUE(sway->hold_lock());
  EXPECT_FALSE(sway->can_lock()) << "a second locker locked a locked session";
}

TEST_F(WaylandSessionTest, AFootWindowKeepsTheScreenAwake) {
  ASSERT_TRUE(sway->open_awake_window()) << sway->swaymsg({"-t", "get_tree"}).value_or("swaymsg failed");
  const std::string tree = sway->swaymsg({"-t", "get_tree"}).value_or("");
  const auto foot = tree.find("\"app_id\": \"foot\"");
  ASSERT_NE(foot, std::string::npos);
  // Among the view's own fields, which end where the next node begins.
  const std::string view = tree.substr(foot, tree.find("\"id\":", foot) - foot);
  EXPECT_NE(view.find("\"inhibit_idle\": true"), std::string::npos) << tree;
}

TEST_F(WaylandSessionTest, AnOutputMadeLaterStandsBesideTheFirstInTheScreenshot) {
  ASSERT_TRUE(sway->create_output());
  const std::vector<test::WaylandOutput> outputs = sway->outputs();
  ASSERT_EQ(outputs.size(), 2u) << sway->swaymsg({"-t", "get_outputs"}).value_or("swaymsg failed");
  EXPECT_NE(outputs[0].name, outputs[1].name);
  // Side by side, each with the desktop.
  test::PngImage shot = shot_until_all(kDesktop, "two", outputs[0].width, 0, outputs[1].width, outputs[1].height);
  EXPECT_EQ(shot.width, outputs[0].width + outputs[1].width);
  EXPECT_EQ(shot.height, std::max(outputs[0].height, outputs[1].height));
  EXPECT_TRUE(all(shot, kDesktop, 0, 0, outputs[0].width, outputs[0].height)) << "the first output lost its desktop";
  EXPECT_TRUE(all(shot, kDesktop, outputs[0].width, 0, outputs[1].width, outputs[1].height))
      << "the second output shows no desktop";
}

TEST_F(WaylandSessionTest, TheSaverCoversTheDesktopBlackAndAKeyEndsIt) {
  const std::string bin = std::getenv("ORVANTA_BIN") ? std::getenv("ORVANTA_BIN") : ORVANTA_BUILD_DIR "/bin";
  const std::string suppressions = ORVANTA_TESTS_DIR "/desktop/lsan.supp";
  // The desktop back-end on Xwayland when the root has it, else on SDL's
  // Wayland driver; the Wayland back-end's own runs are in
  // wayland_saver_test.cpp.
  const bool x11 = !sway->x_display().empty();
  test::Program saver(
      {"env", "-u", x11 ? "WAYLAND_DISPLAY" : "DISPLAY",
       x11 ? "DISPLAY=" + sway->x_display() : "WAYLAND_DISPLAY=" + sway->wayland_display(),
       "XDG_RUNTIME_DIR=" + sway->runtime_dir(), x11 ? "SDL_VIDEODRIVER=x11" : "SDL_VIDEODRIVER=wayland",
       "SDL_AUDIODRIVER=dummy", "ORVANTA_BACKEND=sdl", "ORVANTA_SCRIPT=", "ORVANTA_PREFIX=" + dir + "/prefix",
       "ORVANTA_TRACE=" + dir + "/trace", "LSAN_OPTIONS=suppressions=" + suppressions, bin + "/orvanta", "/s"});
  test::PngImage shot = shot_until_all(0x000000, "saver");
  ASSERT_FALSE(shot.empty()) << "grim took no screenshot";
  ASSERT_TRUE(all(shot, 0x000000, 0, 0, shot.width, shot.height)) << "the saver does not cover the desktop black";
  ASSERT_TRUE(sway->key("space"));
  EXPECT_EQ(saver.wait(seconds(10)), 0) << "the saver did not end with 0 after a key";
  EXPECT_EQ(shot_until_all(kDesktop, "after").at(0, 0), kDesktop) << "the desktop did not come back";
}

}  // namespace
