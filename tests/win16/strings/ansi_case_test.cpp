/*
 * Checks case mapping and character classes for the Windows ANSI set, where the answers for bytes
 * from 0x80 up must not depend on the C locale. kPairs drives AnsiUpper and AnsiLower in both
 * directions, first on a string in memory and then on a single character passed in place of the
 * pointer. The other tests cover counted buffers, the IsChar functions and stepping with AnsiNext.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "win16/strings.h"

namespace {

std::string hex(unsigned c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", c);
  return buf;
}

// AnsiUpper and AnsiLower take a pointer whose high part is zero as a character in the low byte,
// and return the result the same way.
LPSTR as_char(unsigned c) { return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c)); }
unsigned low_byte(LPSTR p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p) & 0xFF); }

struct CasePair {
  unsigned lower, upper;
};

// Each pair maps both ways; the pairs with equal halves have no other case.
const CasePair kPairs[] = {
    {'a', 'A'},   {'z', 'Z'},   {'`', '`'},   {'{', '{'},   {'@', '@'},   {'[', '['},   {0xE0, 0xC0},
    {0xE9, 0xC9}, {0xFE, 0xDE}, {0xF7, 0xF7}, {0xD7, 0xD7}, {0xFF, 0x9F}, {0x9A, 0x8A}, {0x9C, 0x8C},
    {0x9E, 0x8E}, {0xDF, 0xDF}, {0xB5, 0xB5}, {0x80, 0x80}, {0xA0, 0xA0},
};

TEST(AnsiCaseTest, MapsTheWindowsAnsiSetWhateverTheLocale) {
  // A locale whose own upper-casing differs must not change the answers.
  std::setlocale(LC_ALL, "C.UTF-8");
  for (const auto &p : kPairs) {
    char s[3] = {static_cast<char>(p.lower), static_cast<char>(p.upper), 0};
    AnsiUpper(s);
    // The cast matters where char is signed: 0xC0 would otherwise compare as a negative number.
    EXPECT_EQ(static_cast<uint8_t>(s[0]), p.upper) << "AnsiUpper of " << hex(p.lower);
    EXPECT_EQ(static_cast<uint8_t>(s[1]), p.upper) << "AnsiUpper of " << hex(p.upper);
    // Works on the string just upper-cased, so s[0] has to make the round trip back to its lower
    // form.
    AnsiLower(s);
    EXPECT_EQ(static_cast<uint8_t>(s[0]), p.lower) << "AnsiLower of " << hex(p.upper);

    EXPECT_EQ(low_byte(AnsiUpper(as_char(p.lower))), p.upper) << "AnsiUpper of the character " << hex(p.lower);
    EXPECT_EQ(low_byte(AnsiLower(as_char(p.upper))), p.lower) << "AnsiLower of the character " << hex(p.upper);
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, "C");
}

TEST(AnsiCaseTest, UpperBuffMapsEveryByteNulsIncluded) {
  char buf[6] = {'a', 'b', 0, 'c', 'd', 'e'};
  // The count of 5 carries the mapping over the NUL at index 2 and stops it before the 'e' at
  // index 5.
  EXPECT_EQ(AnsiUpperBuff(buf, 5), 5u);
  EXPECT_EQ(std::memcmp(buf, "AB\0CDe", 6), 0);
}

TEST(AnsiCaseTest, CharacterClasses) {
  struct Case {
    unsigned c;
    bool alpha, upper, lower;
  };
  // 0xDF is lower case although it has no upper form, and 0xAA is a letter of neither case.
  const Case cases[] = {
      {'A', true, true, false},   {'a', true, false, true},    {'1', false, false, false},  {'_', false, false, false},
      {0xC0, true, true, false},  {0xE0, true, false, true},   {0xD7, false, false, false}, {0xF7, false, false, false},
      {0xDF, true, false, true},  {0xFF, true, false, true},   {0x9F, true, true, false},   {0x8A, true, true, false},
      {0xAA, true, false, false}, {0xA9, false, false, false},
  };
  for (const auto &c : cases) {
    char ch = static_cast<char>(c.c);
    EXPECT_EQ(IsCharAlpha(ch) != 0, c.alpha) << "IsCharAlpha of " << hex(c.c);
    EXPECT_EQ(IsCharUpper(ch) != 0, c.upper) << "IsCharUpper of " << hex(c.c);
    EXPECT_EQ(IsCharLower(ch) != 0, c.lower) << "IsCharLower of " << hex(c.c);
  }
}

TEST(AnsiCaseTest, NextStopsAtTheEnd) {
  const char *s = "ab";
  EXPECT_EQ(AnsiNext(s), s + 1);
  // At the NUL the pointer stays put, so a loop cannot step past the end.
  EXPECT_EQ(AnsiNext(s + 2), s + 2);
}

}  // namespace
