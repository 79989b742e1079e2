// Numbers in a script: the arithmetic near the ends of its range, and
// expressions too deep to parse.
#include <gtest/gtest.h>

#include <string>

#include "support/compile_memory.h"

namespace {

using test::compile_text;

// A dialog's style holds any 32-bit result, so it shows what an
// expression computed.
std::string styled(const std::string &expression) { return "1 DIALOG 0, 0, 1, 1\nSTYLE " + expression + "\n{ }\n"; }

struct ValueCase {
  const char *expression;
  uint32_t style;
};

const ValueCase kValues[] = {
    {"65536 * 65535", 0xFFFF0000u},
    {"0xFFFFFFFF * 0x7FFFFFFF / 0x7FFFFFFF", 0xFFFFFFFFu},
    // 2^63 - 1, the largest value the arithmetic holds, keeps its low bits.
    {"(65536 * 65536 * 65536 * 32767 + (65536 * 65536 * 65536 - 1)) & 0xFFFF", 0xFFFF},
    {"-65536 * 65536 * 65536 * 32768 / 65536 / 65536 / 65536 / 32768", 0xFFFFFFFFu},
    {"-7 / 2", static_cast<uint32_t>(-3)},
    {"2 - -3", 5},
};

TEST(ExpressionTest, LargeIntermediateValuesComputeExactly) {
  for (const auto &c : kValues) {
    auto script = compile_text(styled(c.expression));
    ASSERT_TRUE(script.ok()) << c.expression << ": " << script.error();
    EXPECT_EQ(script->dialogs.at(0).style, c.style) << c.expression;
  }
}

struct ErrorCase {
  std::string expression;
  std::string error;
};

std::string repeated(const std::string &text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(ExpressionTest, OverflowAndDeepNestingAreErrorsAtTheirPlace) {
  const ErrorCase cases[] = {
      // INT64_MIN / -1 traps on the host instead of giving a value.
      {"-65536 * 65536 * 65536 * 32768 / -1", "test.rc:2: the result of '/' is too large"},
      {"65536 * 65536 * 65536 * 32768 / -1", "test.rc:2: the result of '*' is too large"},
      {"0xFFFFFFFF * 0xFFFFFFFF * 0xFFFFFFFF", "test.rc:2: the result of '*' is too large"},
      {"65536 * 65536 * 65536 * 32767 + 65536 * 65536 * 65536", "test.rc:2: the result of '+' is too large"},
      {"-65536 * 65536 * 65536 * 32768 - 1", "test.rc:2: the result of '-' is too large"},
      {"-(-65536 * 65536 * 65536 * 32768)", "test.rc:2: the result of '-' is too large"},
      {"1 / (2 - 2)", "test.rc:2: division by zero"},
      {repeated("(", 100000) + "1" + repeated(")", 100000), "test.rc:2: expression nests too deeply"},
      {repeated("-", 200000) + "1", "test.rc:2: expression nests too deeply"},
      {repeated("~", 200000) + "1", "test.rc:2: expression nests too deeply"},
  };
  for (const auto &c : cases) {
    std::string shown = c.expression.substr(0, 60);
    auto script = compile_text(styled(c.expression));
    ASSERT_FALSE(script.ok()) << shown << ": compiled";
    EXPECT_EQ(script.error(), c.error) << shown;
  }
}

TEST(ExpressionTest, NestingThatAScriptMightUseIsAccepted) {
  std::string expression = repeated("(", 100) + repeated("-", 100) + "1" + repeated(")", 100);
  auto script = compile_text(styled(expression));
  ASSERT_TRUE(script.ok()) << script.error();
  EXPECT_EQ(script->dialogs.at(0).style, 1u);
}

}  // namespace
