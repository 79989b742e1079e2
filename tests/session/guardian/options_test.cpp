// The guardian's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guardian/options.h"

namespace {

guardian::Options parse_ok(std::vector<const char *> args) {
  args.insert(args.begin(), "orvanta-guardian");
  auto options = guardian::parse_options(static_cast<int>(args.size()), args.data());
  EXPECT_TRUE(options) << options.error();
  return options ? options.value() : guardian::Options{};
}

TEST(GuardianOptions, ReadsOptionsAndTheCommandAfterTheDashes) {
  auto o = parse_ok({"--trace", "t.log", "--hang-after", "1500", "--", "saver", "--trace", "x"});
  EXPECT_EQ(o.trace, "t.log");
  EXPECT_EQ(o.hang_after_ms, 1500);
  EXPECT_EQ(o.start_grace_ms, 10000);
  EXPECT_EQ(o.command, (std::vector<std::string>{"saver", "--trace", "x"})) << "options after -- are the saver's";
  EXPECT_FALSE(o.compositor_lock);
  // A flag without a value, wherever it stands before the dashes.
  auto w = parse_ok({"--compositor-lock", "--trace", "t.log", "--", "saver", "--compositor-lock"});
  EXPECT_TRUE(w.compositor_lock);
  EXPECT_EQ(w.trace, "t.log");
  EXPECT_EQ(w.command, (std::vector<std::string>{"saver", "--compositor-lock"}));
}

TEST(GuardianOptions, RefusesWhatItCannotRun) {
  const std::vector<std::vector<const char *>> cases = {
      {},
      {"--"},
      {"saver"},
      {"--hang-after", "--", "saver"},
      {"--hang-after", "10", "--", "saver"},  // a saver could never answer in time
      {"--hang-after", "3s", "--", "saver"},
      {"--start-grace", "99999999", "--", "saver"},
      {"--colour", "red", "--", "saver"},
      {"--trace"},
  };
  for (auto args : cases) {
    std::string joined;
    for (auto a : args) joined += std::string(a) + " ";
    args.insert(args.begin(), "orvanta-guardian");
    EXPECT_FALSE(guardian::parse_options(static_cast<int>(args.size()), args.data())) << joined;
  }
}

}  // namespace
