// The compiler knows every style constant that the layer's headers define,
// so that a style added to a header cannot be missing from scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "style_names.h"

namespace {

TEST(StyleNamesTest, EveryStyleOfTheHeadersHasItsName) {
  const std::regex define(R"(#define\s+((WS|DS|BS|SS|ES|LBS)_[A-Z0-9_]+)\s)");
  for (const char *header : {"user.h", "controls.h"}) {
    std::ifstream in(std::string(WIN16_PUBLIC_HEADERS) + "/" + header);
    ASSERT_TRUE(in) << header;
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    int found = 0;
    for (std::sregex_iterator it(s.begin(), s.end(), define), end; it != end; ++it, ++found) {
      EXPECT_TRUE(rc::find_constant((*it)[1].str()).has_value()) << (*it)[1] << " of " << header;
    }
    EXPECT_GT(found, 0) << header << " holds no styles; has the header moved?";
  }
}

}  // namespace
