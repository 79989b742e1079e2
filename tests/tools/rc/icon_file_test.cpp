// Reading .ico files: each bit depth the classic format has, the choice
// of image, and an icon carried through a compiled script.
#include <gtest/gtest.h>

#include <cstdio>

#include "icon_file.h"
#include "support/compile_memory.h"
#include "support/ico_builder.h"

namespace {

// The first pixel that differs, or an empty text.
std::string first_wrong_pixel(const test::TestIconImage &want, const std::vector<uint32_t> &got) {
  for (int y = 0; y < want.height; ++y) {
    for (int x = 0; x < want.width; ++x) {
      uint32_t w = test::expected_pixel(want, x, y), g = got[static_cast<size_t>(y) * want.width + x];
      if (w != g) {
        char text[80];
        std::snprintf(text, sizeof text, "pixel (%d, %d) is 0x%08X, wanted 0x%08X", x, y, g, w);
        return text;
      }
    }
  }
  return "";
}

struct DepthCase {
  int bits;
  int width;  // widths that are no multiple of 32 pad their rows
};

const DepthCase kDepths[] = {{1, 32}, {1, 20}, {4, 32}, {4, 20}, {8, 32}, {8, 18}, {24, 32}, {24, 21}, {32, 32}};

TEST(IconFileTest, ReadsEveryBitDepthWithItsMask) {
  for (const auto &c : kDepths) {
    test::TestIconImage image = test::patterned_image(c.width, c.width, c.bits);
    auto read = rc::read_icon_file(test::ico_file({image}));
    ASSERT_TRUE(read.ok()) << c.bits << "-bit " << c.width << " wide: " << read.error();
    EXPECT_EQ(read->width, c.width) << c.bits << "-bit";
    EXPECT_EQ(read->height, c.width) << c.bits << "-bit";
    ASSERT_EQ(read->pixels.size(), static_cast<size_t>(c.width * c.width)) << c.bits << "-bit";
    EXPECT_EQ(first_wrong_pixel(image, read->pixels), "") << c.bits << "-bit, " << c.width << " wide";
  }
}

TEST(IconFileTest, ThirtyTwoBitImageWithoutAlphaUsesItsMask) {
  test::TestIconImage image = test::patterned_image(32, 32, 32);
  for (auto &c : image.colours) c &= 0xFFFFFF;
  auto read = rc::read_icon_file(test::ico_file({image}));
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->pixels[0], 0u) << "the first pixel is masked";
  EXPECT_EQ(first_wrong_pixel(image, read->pixels), "");
}

TEST(IconFileTest, ChoosesTheDeepest32By32Image) {
  test::TestIconImage small = test::patterned_image(16, 16, 8);
  test::TestIconImage shallow = test::patterned_image(32, 32, 4);
  test::TestIconImage deep = test::patterned_image(32, 32, 8);
  test::TestIconImage large = test::patterned_image(48, 48, 32);
  auto read = rc::read_icon_file(test::ico_file({small, shallow, deep, large}));
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_EQ(read->width, 32);
  EXPECT_EQ(first_wrong_pixel(deep, read->pixels), "");

  auto without = rc::read_icon_file(test::ico_file({small, large}));
  ASSERT_TRUE(without.ok()) << without.error();
  EXPECT_EQ(without->width, 48) << "16x16 and 48x48 are as far from 32x32; the deeper image wins";
}

TEST(IconFileTest, ScriptCarriesTheIconImage) {
  test::TestIconImage image = test::patterned_image(32, 32, 4);
  auto script = test::compile_memory(
      {{"test.rc", "#define IDI_MOON 100\nIDI_MOON ICON \"art/moon.ico\"\nsun ICON \"art/moon.ico\"\n"},
       {"art/moon.ico", test::ico_file({image})}});
  ASSERT_TRUE(script.ok()) << script.error();
  ASSERT_EQ(script->icons.size(), 2u);
  EXPECT_EQ(script->icons[0].name.id, 100);
  EXPECT_EQ(script->icons[1].name.name, "SUN");
  EXPECT_EQ(script->icons[0].width, 32);
  EXPECT_EQ(first_wrong_pixel(image, script->icons[0].pixels), "");
}

}  // namespace
