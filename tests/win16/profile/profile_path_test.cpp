/*
 * Checks, from one table and without a running system, how a settings file name is joined to the
 * Windows directory that the test passes in.
 */
#include <gtest/gtest.h>

#include "profile/profile_path.h"

namespace win16::profile {
namespace {

TEST(ProfilePathTest, NamesToDosPaths) {
  struct Case {
    const char *name;
    const char *expected;  // null: no file
  };
  // A name with a drive comes back unchanged, the drive-relative "e:a.ini" included, while a
  // leading backslash takes just the drive from the directory.
  const Case cases[] = {
      {"control.ini", "C:\\WINDOWS\\control.ini"},
      {"sub\\a.ini", "C:\\WINDOWS\\sub\\a.ini"},
      {"sub/a.ini", "C:\\WINDOWS\\sub\\a.ini"},
      {"\\ORVANTA\\a.ini", "C:\\ORVANTA\\a.ini"},
      {"D:\\a.ini", "D:\\a.ini"},
      {"e:a.ini", "e:a.ini"},
      {"", nullptr},
  };
  for (const auto &c : cases) {
    auto path = profile_dos_path(c.name, "C:\\WINDOWS");
    if (!c.expected) {
      EXPECT_FALSE(path) << c.name;
      continue;
    }
    ASSERT_TRUE(path) << c.name;
    EXPECT_EQ(*path, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace win16::profile
