/*
 * Draws icons onto a coloured background and checks blending, clipping and placement. One test
 * passes a tiny hand-made resource straight to draw_icon; the others go through DrawIcon with
 * handles.
 */
#include <gtest/gtest.h>

#include "gdi/icon_drawing.h"
#include "support/gdi_test.h"
#include "win16.h"

namespace {

using test::GdiTest;

TEST_F(GdiTest, IconsLetTheBackgroundThroughTheirMask) {
  // Opaque red, transparent, half-covering white; then opaque black, and a
  // transparent pixel whose colour must not matter.
  const uint32_t pixels[] = {0xFFFF0000, 0x00000000, 0x80FFFFFF, 0xFF000000, 0x00FFFFFF, 0xFF0000FF};
  // Three pixels wide and two high, stored row by row with alpha in the top byte.
  Win16IconResource icon{1, nullptr, 3, 2, pixels};
  clear(0x404040);
  HDC hdc = make_dc({0, 0}, {0, 0, 160, 1});  // the second row is clipped away
  win16::draw_icon(*gdi().dc(hdc), {1, 0}, icon);
  EXPECT_EQ(fb.at(0, 0), 0x404040u);
  EXPECT_EQ(fb.at(1, 0), 0xFF0000u);
  EXPECT_EQ(fb.at(2, 0), 0x404040u);
  // Half-covering white over 0x40 gives 0x40 + (0xFF - 0x40) * 0x80 / 0xFF, about 0xA0.
  EXPECT_EQ(fb.at(3, 0), 0xA0A0A0u);
  EXPECT_EQ(fb.at(1, 1), 0x404040u);
  EXPECT_EQ(fb.at(4, 0), 0x404040u);
}

TEST_F(GdiTest, DrawIconDrawsALoadedIcon) {
  HICON hand = LoadIcon(0, IDI_HAND);
  ASSERT_NE(hand, 0);
  clear(0x123456);
  HDC hdc = make_dc();
  SetViewportOrg(hdc, 10, 20);
  EXPECT_EQ(DrawIcon(hdc, 5, 5, hand), TRUE);
  win16::Rect ink = ink_bounds(0x123456);
  EXPECT_FALSE(ink.empty());
  // The viewport origin (10, 20) is added to (5, 5).
  EXPECT_EQ(ink.intersect(win16::Rect::from_size(15, 25, 32, 32)), ink) << "within the icon's 32 by 32 square";
}

TEST_F(GdiTest, DrawIconRefusesUnknownHandles) {
  HDC hdc = make_dc();
  EXPECT_EQ(DrawIcon(hdc, 0, 0, 0x7777), FALSE);
  EXPECT_EQ(DrawIcon(0x7777, 0, 0, 0x7777), FALSE);
  EXPECT_EQ(ink_bounds(test::kWhite), win16::Rect{});
}

}  // namespace
