// Module definitions: name, description and exports; the statements that
// mean nothing here are passed over.
#include <gtest/gtest.h>

#include "module_definition.h"

namespace {

TEST(ModuleDefinitionTest, ReadsNameDescriptionAndExports) {
  auto def = rc::parse_module_definition(R"(; a comment line
NAME        ORVANTA     WINDOWAPI
DESCRIPTION 'SCRNSAVE : Orvanta'   ; the Control Panel's list shows this
EXETYPE     WINDOWS
CODE        MOVEABLE DISCARDABLE
HEAPSIZE    1024
EXPORTS     FIRSTPROC @1
    SECONDPROC@2 RESIDENTNAME
    THIRDPROC = InternalThird @ 3
    UNNUMBERED
IMPORTS
    OTHER.ENTRY
)",
                                         "test.def");
  EXPECT_EQ(def.name, "ORVANTA");
  EXPECT_EQ(def.description, "SCRNSAVE : Orvanta");
  const std::pair<const char *, uint16_t> expected[] = {
      {"FIRSTPROC", 1}, {"SECONDPROC", 2}, {"THIRDPROC", 3}, {"UNNUMBERED", 0}};
  ASSERT_EQ(def.exports.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(def.exports[i].name, expected[i].first);
    EXPECT_EQ(def.exports[i].ordinal, expected[i].second) << expected[i].first;
  }
}

TEST(ModuleDefinitionTest, DescriptionTakesEitherQuote) {
  auto def = rc::parse_module_definition("LIBRARY OA_VIDEO\nDESCRIPTION \"it's a player\"\n", "test.def");
  EXPECT_EQ(def.name, "OA_VIDEO");
  EXPECT_EQ(def.description, "it's a player");
  EXPECT_TRUE(def.exports.empty());
}

}  // namespace
