/*
 * Puts exact bytes on the disk and checks what the Win16 profile read calls make of them: string
 * values, integers, lists of names and defaults. Tests with several inputs keep them in a table
 * and loop over it, naming the case in each failure message. Where the buffer size matters, the
 * buffer is filled with Z first, so that a byte written past the stated size shows.
 */
#include <cstring>
#include <string>

#include "profile_fixture.h"
#include "win16/profile.h"

namespace test {
namespace {

class ProfileReadTest : public ProfileTest {};

// A missing key reads as the default.
constexpr const char *kDefault = "(default)";

TEST_F(ProfileReadTest, FileContentsToWhatEachReadGives) {
  struct Case {
    const char *name;
    const char *file;
    const char *section, *key;
    const char *expected;
  };
  // Blanks count for nothing at the ends of names and values, but inside a name they do. Quotes go
  // only as a matching pair, so a lone one stays. The first section of a name is the one searched:
  // "b" in a second [S] reads as the default.
  const Case cases[] = {
      {"plain", "[Sec]\r\nkey=value\r\n", "Sec", "key", "value"},
      {"names in any case", "[sEc]\r\nKEY=v\r\n", "SEC", "key", "v"},
      {"ANSI case of the upper half",
       "[\xC9"
       "cran]\r\ncl\xE9=1\r\n",
       "\xE9"
       "CRAN",
       "CL\xC9", "1"},
      {"blanks inside the brackets", "[  Sec  ]\r\n key = v \r\n", "Sec", "key", "v"},
      {"blanks the caller gives", "[Sec]\r\nkey=v\r\n", " Sec ", "\tkey ", "v"},
      {"tabs around the value", "[Sec]\r\n\tkey\t=\tv w\t\r\n", "Sec", "key", "v w"},
      {"blanks between words count", "[Screen Saver.Orvanta]\r\nk=1\r\n", "ScreenSaver.Orvanta", "k", kDefault},
      {"the first of equal keys", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
      {"a line without = is no key", "[S]\r\nk\r\nk=2\r\n", "S", "k", "2"},
      {"only a line without =", "[S]\r\nk\r\n", "S", "k", kDefault},
      {"double quotes stripped", "[S]\r\nk=\"a b\"\r\n", "S", "k", "a b"},
      {"single quotes stripped", "[S]\r\nk='x'\r\n", "S", "k", "x"},
      {"unmatched quotes kept", "[S]\r\nk=\"a'\r\n", "S", "k", "\"a'"},
      {"a lone quote kept", "[S]\r\nk=\"\r\n", "S", "k", "\""},
      {"empty quotes", "[S]\r\nk=\"\"\r\n", "S", "k", ""},
      {"comment line", "[S]\r\n;k=1\r\n", "S", "k", kDefault},
      {"indented comment line", "[S]\r\n  ; k=1\r\n", "S", "k", kDefault},
      {"empty value is no default", "[S]\r\nk=\r\n", "S", "k", ""},
      {"LF endings", "[A]\nx=1\n[S]\nk=lf\n", "S", "k", "lf"},
      {"CR endings", "[A]\rx=1\r[S]\rk=cr\r", "S", "k", "cr"},
      {"mixed endings", "[A]\r\nx=1\n[S]\rk=mixed\r\n", "S", "k", "mixed"},
      {"last line without a break", "[S]\r\nk=end", "S", "k", "end"},
      {"key of another section", "[A]\r\nk=1\r\n[B]\r\n", "B", "k", kDefault},
      {"key above every section", "k=1\r\n[S]\r\n", "S", "k", kDefault},
      {"a repeated section is not read", "[S]\r\na=1\r\n[T]\r\n[S]\r\na=2\r\nb=3\r\n", "S", "b", kDefault},
      {"first of repeated sections", "[S]\r\na=1\r\n[T]\r\n[S]\r\na=2\r\n", "S", "a", "1"},
      {"= inside the value", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
      {"text after the bracket", "[S] old\r\nk=1\r\n", "S", "k", "1"},
      {"a broken header ends nothing", "[S]\r\n[broken\r\nk=1\r\n", "S", "k", "1"},
      {"missing section", "[S]\r\nk=1\r\n", "T", "k", kDefault},
      {"empty file", "", "S", "k", kDefault},
  };
  for (const auto &c : cases) {
    // Each round replaces a file that the round before has read, so the reads must also notice
    // that the contents on the disk changed.
    put("read.ini", c.file);
    char out[64];
    std::memset(out, 'Z', sizeof out);
    int n = GetPrivateProfileString(c.section, c.key, kDefault, out, sizeof out, "read.ini");
    EXPECT_STREQ(out, c.expected) << c.name << ": " << visible(c.file);
    // The count returned leaves out the closing NUL.
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << c.name;
  }
}

TEST_F(ProfileReadTest, IntegersTakeTheLeadingDigits) {
  struct Case {
    const char *value;  // null: no such key
    int fallback;
    int16_t expected;
  };
  // A missing key and an empty value give the fallback, but a value that starts with no number
  // gives 0, and so does "+5". Quotes go before the digits are read. The result has 16 bits: 70000
  // - 65536 = 4464.
  const Case cases[] = {
      {"42", 9, 42},      {"42A", 9, 42},           {"B", 9, 0}, {"-5", 9, -5}, {"  7  ", 9, 7},   {"", 9, 9},
      {nullptr, 9, 9},    {nullptr, -1, -1},        {"-", 9, 0}, {"+5", 9, 0},  {"\"12\"", 9, 12}, {"256", 9, 256},
      {"70000", 9, 4464}, {"-32768", 9, INT16_MIN},
  };
  for (const auto &c : cases) {
    put("int.ini", c.value ? "[S]\r\nk=" + std::string(c.value) + "\r\n" : std::string("[S]\r\n"));
    UINT n = GetPrivateProfileInt("S", "k", c.fallback, "int.ini");
    // The call returns an unsigned number; the cast brings back the sign of values such as -5 and
    // of the fallback -1.
    EXPECT_EQ(static_cast<int16_t>(n), c.expected) << "value " << (c.value ? c.value : "(none)");
  }
}

TEST_F(ProfileReadTest, ValuesAndDefaultsAreCutToTheBuffer) {
  put("cut.ini", "[S]\r\nk=abcdef\r\n");
  struct Case {
    const char *key;
    int size;
    const char *expected;  // null: the buffer is not touched
  };
  // The size includes the closing NUL: "abcdef" needs 7, and a size of 4 leaves "abc". A default
  // is cut the same way, "defaults" to "def". With size 1 there is room for the NUL alone.
  const Case cases[] = {
      {"k", 4, "abc"}, {"k", 7, "abcdef"}, {"k", 1, ""}, {"k", 0, nullptr}, {"none", 4, "def"},
  };
  for (const auto &c : cases) {
    char out[16];
    std::memset(out, 'Z', sizeof out);
    int n = GetPrivateProfileString("S", c.key, "defaults", out, c.size, "cut.ini");
    std::string name = std::string(c.key) + " into " + std::to_string(c.size);
    if (!c.expected) {
      EXPECT_EQ(n, 0) << name;
      EXPECT_EQ(out[0], 'Z') << name;
      continue;
    }
    EXPECT_STREQ(out, c.expected) << name;
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << name;
    // The first byte the call may not touch. The largest size is 7, so the index stays inside the
    // 16 bytes.
    EXPECT_EQ(out[c.size], 'Z') << name << ": wrote past the buffer";
  }
}

TEST_F(ProfileReadTest, NullNamesListWhatIsThere) {
  // The list of [S] holds "ab" and "CD" as the file spells them. The comment, the line without =
  // and the second spelling "AB" must not appear in it.
  put("list.ini", "[S]\r\nab=1\r\nCD=2\r\n;ef=3\r\nAB=4\r\ngh\r\n[T]\r\nx=1\r\n[E]\r\n");
  struct Case {
    const char *section;
    int size;
    std::string expected;
    int returned;
  };
  // Each name ends with a NUL and one more closes the list, which the returned count leaves out:
  // "ab", NUL, "CD", NUL is 6. A list that was cut returns the size less 2, so size 6 gives 4.
  // Size 1 has room for a single NUL.
  const Case cases[] = {
      {"S", 16, std::string("ab\0CD\0\0", 7), 6},
      {"S", 7, std::string("ab\0CD\0\0", 7), 6},
      // Too small: the last name is cut and the list still ends with two NULs.
      {"S", 6, std::string("ab\0C\0\0", 6), 4},
      // Every list ends with two NULs, an empty one and one cut to nothing too.
      {"S", 2, std::string("\0\0", 2), 0},
      {"S", 3, std::string("a\0\0", 3), 1},
      {"S", 1, std::string("\0", 1), 0},
      {"missing", 16, std::string("\0\0", 2), 0},
      {"E", 16, std::string("\0\0", 2), 0},
      // A null section lists the sections.
      {nullptr, 16, std::string("S\0T\0E\0\0", 7), 6},
      {nullptr, 2, std::string("\0\0", 2), 0},
  };
  for (const auto &c : cases) {
    char out[32];
    std::memset(out, 'Z', sizeof out);
    int n = GetPrivateProfileString(c.section, nullptr, "unused", out, c.size, "list.ini");
    std::string name = std::string(c.section ? c.section : "(null)") + " into " + std::to_string(c.size);
    // The lists hold NULs, so a C string comparison would stop after the first name. The expected
    // length decides how many bytes are compared.
    EXPECT_EQ(visible(std::string(out, c.expected.size())), visible(c.expected)) << name;
    EXPECT_EQ(n, c.returned) << name;
    EXPECT_EQ(out[c.size], 'Z') << name << ": wrote past the buffer";
  }
}

TEST_F(ProfileReadTest, DefaultsLoseTheirTrailingBlanks) {
  put("default.ini", "[S]\r\nk= v \r\n");
  struct Case {
    const char *key, *fallback, *expected;
  };
  // Spaces and tabs go from the end of a default, while those in front stay. The value " v " from
  // the file loses both, and the default given with it plays no part.
  const Case cases[] = {
      {"none", "def  ", "def"}, {"none", "def\t \t", "def"}, {"none", "  def", "  def"},
      {"none", "   ", ""},      {"none", "a b ", "a b"},     {"k", "def ", "v"},
  };
  for (const auto &c : cases) {
    char out[16];
    int n = GetPrivateProfileString("S", c.key, c.fallback, out, sizeof out, "default.ini");
    EXPECT_STREQ(out, c.expected) << "default \"" << visible(c.fallback) << "\"";
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << "default \"" << visible(c.fallback) << "\"";
  }
}

TEST_F(ProfileReadTest, WinIniAndBadArguments) {
  put("win.ini", "[Intl]\r\nsTime=.\r\niTime=1\r\n");
  char out[8];
  // The calls without a file name read win.ini, and here too names match in any case.
  EXPECT_EQ(GetProfileString("intl", "STIME", ":", out, sizeof out), 1);
  EXPECT_STREQ(out, ".");
  EXPECT_EQ(GetProfileInt("Intl", "iTime", 0), 1u);

  // No file name: as if the file were missing.
  EXPECT_EQ(GetPrivateProfileString("Intl", "sTime", ":", out, sizeof out, nullptr), 1);
  EXPECT_STREQ(out, ":");
  // An empty file name does not fall back to win.ini, where iTime is 1; the result is the fallback
  // 3.
  EXPECT_EQ(GetPrivateProfileInt("Intl", "iTime", 3, ""), 3u);
  // A null default counts as an empty string, so the buffer still gets its NUL.
  EXPECT_EQ(GetPrivateProfileString("Intl", "sTime", nullptr, out, sizeof out, "nothing.ini"), 0);
  EXPECT_STREQ(out, "");
  // With a null buffer the result is 0, even though the size says 8 and the key exists.
  EXPECT_EQ(GetPrivateProfileString("Intl", "sTime", ":", nullptr, 8, "win.ini"), 0);
}

}  // namespace
}  // namespace test
