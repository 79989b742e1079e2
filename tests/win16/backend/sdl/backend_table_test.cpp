// The table of back-ends: chosen by name, the desktop by default when a
// display is there, headless otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "backend/table.h"

namespace win16::backend {
namespace {

// Sets an environment variable for the life of the object.
class Env {
 public:
  Env(const char *name, const char *value) : name_(name) {
    if (const char *old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~Env() { old_.empty() ? unsetenv(name_) : setenv(name_, old_.c_str(), 1); }

 private:
  const char *name_;
  std::string old_;
};

TEST(BackendTableTest, AnUnknownNameIsRefusedWithTheNamesThereAre) {
  auto made = create("curses", {});
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error(), "unknown back-end \"curses\" (ORVANTA_BACKEND): use one of wayland, sdl, headless");
}

TEST(BackendTableTest, WithoutADisplayTheDefaultIsHeadless) {
  Env display("DISPLAY", nullptr);
  Env wayland("WAYLAND_DISPLAY", nullptr);
  auto made = create("", {});
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(made.value()->name(), "headless");
  EXPECT_FALSE(made.value()->clock().sleeps());
}

// A WAYLAND_DISPLAY whose compositor does not answer is no reason to
// choose the Wayland back-end (the desktop back-end, next, tries SDL's
// Wayland driver), and asked for by name it says why it fails.
TEST(BackendTableTest, AWaylandDisplayNobodyAnswersOnIsPassedOver) {
  Env display("DISPLAY", nullptr);
  Env wayland("WAYLAND_DISPLAY", "orvanta-no-such-compositor");
  auto made = create("", {});
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error().rfind("cannot open the display orvanta-no-such-compositor", 0), 0u) << made.error();
  auto forced = create("wayland", {});
  ASSERT_FALSE(forced);
  EXPECT_NE(forced.error().find("cannot open the Wayland display orvanta-no-such-compositor"), std::string::npos)
      << forced.error();
}

TEST(BackendTableTest, AHeadlessScriptThatCannotBeReadIsAnError) {
  auto made = create("headless", {"/nonexistent/steps.script"});
  ASSERT_FALSE(made);
  EXPECT_NE(made.error().find("/nonexistent/steps.script"), std::string::npos) << made.error();
}

// A fixed start for the headless wall clock, so that runs come out the
// same every time; anything but a plain count of seconds is refused.
TEST(BackendTableTest, TheHeadlessWallClockStartsWhereItIsTold) {
  Options options;
  options.start_time = "770479500";
  auto made = create("headless", options);
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(made.value()->clock().wall_clock(), std::chrono::system_clock::time_point(std::chrono::seconds(770479500)));
  for (const char *bad : {"abc", "12x", "-5", " 7", "99999999999999999999999"}) {
    options.start_time = bad;
    auto refused = create("headless", options);
    ASSERT_FALSE(refused) << bad;
    EXPECT_NE(refused.error().find("ORVANTA_CLOCK_START"), std::string::npos) << bad << ": " << refused.error();
  }
}

}  // namespace
}  // namespace win16::backend
