/*
 * Checks the order that lstrcmpi and lstrcmp give, and the copying, joining and length functions
 * next to them. Both tests include null strings, which count as empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win16/strings.h"

namespace {

// Reduces a comparison to -1, 0 or 1, so the tests rely on its sign and not its size.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(StringCompareTest, Ordering) {
  struct Case {
    const char *a, *b;
    int cmpi, cmp;
  };
  // Bytes compare as unsigned: "z" comes before 0xE0, which a signed char would put first.
  const Case cases[] = {
      {"abc", "ABC", 0, 1},
      {"a", "B", -1, 1},
      {"B", "a", 1, -1},
      // Upper-casing puts '_' after the letters; lower-casing would not.
      {"_", "a", 1, -1},
      {"abc", "abcd", -1, -1},
      {"", "", 0, 0},
      {"\xE9t\xE9", "\xC9T\xC9", 0, 1},
      {"\xFF", "\x9F", 0, 1},
      {"z", "\xE0", -1, -1},
      {nullptr, "", 0, 0},
      {"a", nullptr, 1, 1},
  };
  for (const auto &c : cases) {
    std::string name = std::string(c.a ? c.a : "(null)") + " vs " + (c.b ? c.b : "(null)");
    EXPECT_EQ(sign(lstrcmpi(c.a, c.b)), c.cmpi) << "lstrcmpi " << name;
    EXPECT_EQ(sign(lstrcmp(c.a, c.b)), c.cmp) << "lstrcmp " << name;
  }
}

TEST(StringCompareTest, CopyFunctionsEndWithNulAndStayInBounds) {
  struct Case {
    const char *source;
    int count;
    const char *expected;
  };
  const Case cases[] = {
      {"hello", 3, "he"}, {"hello", 1, ""}, {"hi", 10, "hi"}, {"hello", 6, "hello"}, {nullptr, 4, ""},
  };
  for (const auto &c : cases) {
    char out[16];
    std::memset(out, 'Z', sizeof out);
    EXPECT_EQ(lstrcpyn(out, c.source, c.count), out);
    EXPECT_STREQ(out, c.expected) << "lstrcpyn of " << (c.source ? c.source : "(null)") << ", " << c.count;
    // "hi" with a count of 10 leaves the bytes after the NUL alone, where strncpy would pad them
    // with zeros.
    EXPECT_EQ(out[std::strlen(c.expected) + 1], 'Z') << "lstrcpyn wrote past the NUL, count " << c.count;
  }
  char untouched[4] = "abc";
  // A count of 0 has no room even for the NUL, so nothing is written.
  lstrcpyn(untouched, "xyz", 0);
  EXPECT_STREQ(untouched, "abc");

  char buf[16];
  EXPECT_EQ(lstrcpy(buf, "Orv"), buf);
  EXPECT_EQ(lstrcat(buf, "anta"), buf);
  EXPECT_STREQ(buf, "Orvanta");
  EXPECT_EQ(lstrlen(buf), 7);
  EXPECT_EQ(lstrlen(nullptr), 0);
}

}  // namespace
