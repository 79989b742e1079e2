/*
 * Checks how the Windows and system directories are copied into a caller's buffer, and that
 * SetErrorMode hands back the mode it replaces.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/headless_system.h"
#include "win16.h"

namespace {

using DirectoriesTest = test::HeadlessSystemTest;

// The result leaves out the final NUL when the copy fits and includes it when it does not.
// "C:\WINDOWS" has 10 characters: a buffer of 11 gives 10, a buffer of 10 gives 11.
TEST_F(DirectoriesTest, DirectoriesAreCopiedWhenTheyFit) {
  struct Case {
    UINT (*get)(LPSTR, UINT);
    const char *name;
    const char *dir;
  } cases[] = {
      {GetWindowsDirectory, "GetWindowsDirectory", "C:\\WINDOWS"},
      {GetSystemDirectory, "GetSystemDirectory", "C:\\WINDOWS\\SYSTEM"},
  };
  for (const auto &c : cases) {
    UINT len = static_cast<UINT>(std::strlen(c.dir));
    char buf[64];
    // Refilled before each copying call, so a result left by the one before cannot pass for a new
    // one.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(c.get(buf, sizeof buf), len) << c.name;
    EXPECT_STREQ(buf, c.dir) << c.name;
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(c.get(buf, len + 1), len) << c.name << " with just room";
    EXPECT_STREQ(buf, c.dir) << c.name;
    // Too small: the size needed, and nothing copied.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(c.get(buf, len), len + 1) << c.name << " one short";
    EXPECT_EQ(buf[0], 'x') << c.name;
    EXPECT_EQ(c.get(nullptr, 0), len + 1) << c.name;
  }
}

// Each call shows what the previous one stored, so the order matters; the first expects the mode
// to start at 0.
TEST_F(DirectoriesTest, SetErrorModeGivesThePreviousMode) {
  EXPECT_EQ(SetErrorMode(SEM_FAILCRITICALERRORS), 0);
  EXPECT_EQ(SetErrorMode(SEM_NOOPENFILEERRORBOX), SEM_FAILCRITICALERRORS);
  EXPECT_EQ(SetErrorMode(0), SEM_NOOPENFILEERRORBOX);
}

}  // namespace
