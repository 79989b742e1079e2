// The password scramble: the stored form other screen savers share, so
// every byte is fixed.
#include <gtest/gtest.h>

#include <string>

#include "password/scramble.h"

namespace {

// Checks the scramble at three levels: whole passwords with their known stored form, ScrambleText
// for length, and MixByte for single bytes. The functions work in place on a NUL-terminated
// buffer, so this helper takes its text by value and returns the changed copy.
std::string scrambled(std::string text) {
  ScramblePassword(text.data());
  return text;
}

// Shows unprintable bytes in failures: "A*" becomes "41 2A ". The unsigned loop variable keeps
// bytes above 7F at two digits, which b has room for.
std::string hex(const std::string &s) {
  std::string out;
  char b[4];
  for (unsigned char c : s) {
    snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  return out;
}

TEST(ScrambleTest, KnownPasswordsGiveTheirStoredForm) {
  struct Case {
    const char *typed;
    const char *stored;
  } cases[] = {
      {"", ""}, {"A", "j"}, {"a", "j"}, {"AB", "A*"}, {"ABC", "kiC"}, {"abc", "kiC"}, {"aBc", "kiC"},
  };
  for (const auto &c : cases) EXPECT_EQ(hex(scrambled(c.typed)), hex(c.stored)) << "typed \"" << c.typed << "\"";
}

TEST(ScrambleTest, TheAcceptanceBandsHaveTheirEdges) {
  // 0x41 ^ value gives the mixed byte; the value is chosen for each edge.
  struct Case {
    int mixed;
    bool accepted;
  } cases[] = {{0x00, false}, {0x20, false}, {0x21, true},  {0x3C, true},  {0x3D, false}, {0x3E, true},  {0x5A, true},
               {0x5B, false}, {0x5C, true},  {0x5D, false}, {0x5E, true},  {0x7E, true},  {0x7F, false}, {0x90, false},
               {0x91, true},  {0x92, true},  {0x93, false}, {0x9F, false}, {0xA0, true},  {0xFF, true}};
  for (const auto &c : cases) {
    BYTE b = 0x41;
    // XOR undoes itself: for a mixed value of 0x21 the argument is 0x60, and 0x41 ^ 0x60 gives
    // 0x21 again.
    BOOL accepted = MixByte(&b, static_cast<UINT>(0x41 ^ c.mixed));
    EXPECT_EQ(accepted != 0, c.accepted) << "mixed value " << c.mixed;
    // A refused value must leave the byte as it was.
    EXPECT_EQ(b, c.accepted ? c.mixed : 0x41) << "mixed value " << c.mixed;
  }
}

TEST(ScrambleTest, OnlyTheLowByteOfTheValueMixes) {
  BYTE b = 0x41;
  MixByte(&b, 0x1203);
  // 0x41 ^ 0x03 is 0x42; the 0x12 in the high byte has no effect.
  EXPECT_EQ(b, 0x42);
}

TEST(ScrambleTest, EveryTextKeepsItsLengthAndGainsNoNul) {
  // Every pair of bytes, and every single byte, through both passes.
  for (int first = 1; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      std::string s(1, static_cast<char>(first));
      // A second value of 0 stands for the one-byte text, since a NUL would end the string.
      if (second) s += static_cast<char>(second);
      std::string out = s;
      ScrambleText(out.data());
      // A zero byte produced by the scramble would make strlen come out short.
      ASSERT_EQ(strlen(out.c_str()), s.size()) << hex(s);
    }
  }
  std::string long_text(300, 'Q');
  ScrambleText(long_text.data());
  EXPECT_EQ(strlen(long_text.c_str()), 300u);
}

TEST(ScrambleTest, TheSameTextAlwaysGivesTheSameStoredText) {
  // The texts differ only in case, which ScramblePassword folds.
  EXPECT_EQ(scrambled("Orvanta 1993!"), scrambled("ORVANTA 1993!"));
  EXPECT_NE(scrambled("ORVANTA"), scrambled("ORVANTB"));
}

}  // namespace
