/*
 * Checks wsprintf and its bounded form wsnprintf against the 16-bit Windows rules, where a plain
 * integer conversion sees 16 bits and an l prefix widens it. The main table stores each call as a
 * closure, so that calls with different argument types can run through one loop. The remaining
 * tests cover the limits on output length and null pointers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "win16/strings.h"

namespace {

// One call and its result; run writes into the buffer it is given and returns the character count.
struct FormatCase {
  const char *name;
  const char *expected;
  std::function<int(char *)> run;
};

template <typename... Args>
FormatCase fmt(const char *expected, const char *format, Args... args) {
  // The format doubles as the case's name. Arguments are captured by value, but for a string that
  // copies the pointer, so the text has to outlive the case.
  return {format, expected, [=](char *out) { return wsprintf(out, format, args...); }};
}

TEST(FormatTest, FormatsAsWindowsDoes) {
  // Six letters and no NUL: a precision must keep the read inside them.
  static const char unterminated[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  const char *unterminated_abc = unterminated;
  // Wrapping keeps the low 16 bits: 40000 - 65536 gives -25536, and 0x12345 prints as 2345. A
  // precision sets a minimum number of digits, so %2.2d turns 5 into 05 but leaves 123 whole. An
  // unknown conversion such as %q loses its percent sign and keeps its letter.
  const FormatCase cases[] = {
      fmt("42", "%d", 42),
      fmt("-42", "%i", -42),
      // A plain %d is a 16-bit int: wider values wrap.
      fmt("-25536", "%d", 40000),
      fmt("65535", "%u", -1),
      fmt("abcd", "%x", 0xABCD),
      fmt("ABCD", "%X", 0xABCD),
      fmt("2345", "%x", 0x12345),
      fmt("12345", "%lx", 0x12345L),
      fmt("100000", "%ld", 100000L),
      fmt("-100000", "%ld", -100000L),
      fmt("-2147483648", "%ld", static_cast<long>(INT32_MIN)),
      fmt("4000000000", "%lu", 4000000000UL),
      fmt("   42", "%5d", 42),
      fmt("42   |", "%-5d|", 42),
      fmt("-0042", "%05d", -42),
      fmt("05", "%2.2d", 5),
      fmt("123", "%2.2d", 123),
      fmt("0", "%.0d", 0),
      fmt("0xff", "%#x", 255),
      fmt("0XFF", "%#X", 255),
      fmt("0x00ff", "%#06x", 255),
      fmt("12.3Mb", "%d.%dMb", 12, 3),
      fmt("9:05 am", "%d%s%2.2d %s", 9, ":", 5, "am"),
      fmt("x\t D\tA.OA\t1.5Mb", "%c\t%cD\t%s\t%d.%dMb", 'x', ' ', "A.OA", 1, 5),
      fmt("  x", "%3c", 'x'),
      fmt("abc", "%s", "abc"),
      fmt("ab", "%.2s", "abc"),
      fmt("abc", "%.3s", unterminated_abc),
      fmt("", "%.0s", "abc"),
      fmt("   ab|", "%5s|", "ab"),
      fmt("ab   |", "%-5s|", "ab"),
      fmt("(null)", "%s", static_cast<const char *>(nullptr)),
      fmt("x", "%ls", "x"),
      fmt("100%", "100%%", 0),
      fmt("q", "%q", 0),
      fmt("end", "end%", 0),
  };
  for (const auto &c : cases) {
    char out[64];
    std::memset(out, 'Z', sizeof out);
    int n = c.run(out);
    EXPECT_STREQ(out, c.expected) << "format \"" << c.name << "\"";
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << "format \"" << c.name << "\"";
  }
}

TEST(FormatTest, BoundedFormNeverWritesPastItsCapacity) {
  struct Case {
    const char *name;
    int capacity;
    const char *format;
    const char *arg;
    const char *expected;  // null: nothing written at all
  };
  // The capacity counts the NUL, so 4 leaves room for three characters, whether they come from the
  // argument, the padding or the format.
  const Case cases[] = {
      {"cut in a string", 4, "%s", "abcdef", "abc"},   {"exact fit", 7, "%s", "abcdef", "abcdef"},
      {"cut in padding", 4, "%10s", "x", "   "},       {"cut in literal text", 3, "ab%scd", "X", "ab"},
      {"room for the NUL only", 1, "%s", "abc", ""},   {"no room", 0, "%s", "abc", nullptr},
      {"negative capacity", -5, "%s", "abc", nullptr},
  };
  for (const auto &c : cases) {
    char out[16];
    std::memset(out, 'Z', sizeof out);
    int n = wsnprintf(out, c.capacity, c.format, c.arg);
    if (!c.expected) {
      EXPECT_EQ(n, 0) << c.name;
      EXPECT_EQ(out[0], 'Z') << c.name;
      // Leaves before the check on out[c.capacity], which would index below the array for the
      // negative capacity.
      continue;
    }
    EXPECT_STREQ(out, c.expected) << c.name;
    // The result is the length written, not the length wanted as with C's snprintf: "abcdef" cut
    // to a capacity of 4 gives 3.
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << c.name;
    EXPECT_EQ(out[c.capacity], 'Z') << c.name << ": wrote past the capacity";
  }
}

TEST(FormatTest, PlainFormStopsAt1024BytesWithTheNul) {
  std::string long_text(2000, 'a');
  char out[1100];
  std::memset(out, 'Z', sizeof out);
  int n = wsprintf(out, "%s%d", long_text.c_str(), 7);
  // The 2000 letters alone pass the limit, so 1023 of them and the NUL fill bytes 0 to 1023 and
  // the number is dropped.
  EXPECT_EQ(n, 1023);
  EXPECT_EQ(std::strlen(out), 1023u);
  EXPECT_EQ(out[1024], 'Z');
}

TEST(FormatTest, BadPointersGiveNothingRatherThanAFault) {
  char out[8] = "old";
  EXPECT_EQ(wsprintf(nullptr, "%d", 1), 0);
  // A null format still empties the buffer, so the old text does not pass for a result.
  EXPECT_EQ(wsprintf(out, nullptr), 0);
  EXPECT_STREQ(out, "");
}

}  // namespace
