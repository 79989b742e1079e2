/*
 * Compares the painter's controls and window frames with small pixel pictures, in which K, W, G, D
 * and N are black, white, light grey, dark grey and navy. Several painter calls return a
 * rectangle, either the space left inside a frame or the place of a text, and the tests check it
 * along with the pixels. Where a test paints more than once, it usually clears the framebuffer
 * first, and the colour it clears to is the background that ink_bounds measures against. Tests
 * involving text also check that the caller's context settings survive.
 */
#include "gdi/painter.h"

#include <gtest/gtest.h>

#include "support/gdi_test.h"
#include "win16.h"

namespace {

using test::GdiTest;
using test::standard_legend;
using win16::Rect;
namespace painter = win16::painter;

TEST_F(GdiTest, PushButtonFace) {
  HDC hdc = make_dc();
  // The four corner pixels stay out of the black outline. White edges at the top left and dark
  // grey ones at the bottom right are two pixels thick.
  Rect text = painter::push_button(hdc, {0, 0, 10, 8}, false, false);
  EXPECT_TRUE(matches(
      {0, 0},
      {".KKKKKKKK.", "KWWWWWWWDK", "KWWWWWWDDK", "KWWGGGGDDK", "KWWGGGGDDK", "KWDDDDDDDK", "KDDDDDDDDK", ".KKKKKKKK."},
      standard_legend()));
  // The rectangle returned is exactly the plain grey face: columns 3 to 6 and rows 3 and 4.
  EXPECT_EQ(text, (Rect{3, 3, 7, 5}));
}

TEST_F(GdiTest, PushedButtonShowsAOnePixelShadowAndMovesItsText) {
  HDC hdc = make_dc();
  // Pushed, the button has a single dark line along its top and left and no edge at the bottom
  // right. The text rectangle moves by (1, 1) to {4, 4, 8, 6}, though the grey face is larger.
  Rect text = painter::push_button(hdc, {0, 0, 10, 8}, true, false);
  EXPECT_TRUE(matches(
      {0, 0},
      {".KKKKKKKK.", "KDDDDDDDDK", "KDGGGGGGGK", "KDGGGGGGGK", "KDGGGGGGGK", "KDGGGGGGGK", "KDGGGGGGGK", ".KKKKKKKK."},
      standard_legend()));
  EXPECT_EQ(text, (Rect{3, 3, 7, 5}).offset(1, 1));
}

TEST_F(GdiTest, DefaultButtonHasAHeavierFrame) {
  HDC hdc = make_dc();
  // The extra black ring is taken from inside the given rectangle, so everything else moves in by
  // one pixel. A 12 by 10 default button therefore has the same face as a 10 by 8 plain one.
  Rect text = painter::push_button(hdc, {0, 0, 12, 10}, false, true);
  EXPECT_TRUE(matches({0, 0},
                      {".KKKKKKKKKK.", "KKKKKKKKKKKK", "KKWWWWWWWDKK", "KKWWWWWWDDKK", "KKWWGGGGDDKK", "KKWWGGGGDDKK",
                       "KKWDDDDDDDKK", "KKDDDDDDDDKK", "KKKKKKKKKKKK", ".KKKKKKKKKK."},
                      standard_legend()));
  EXPECT_EQ(text, (Rect{4, 4, 8, 6}));
}

TEST_F(GdiTest, FocusRectangleIsDottedAndUndoesItself) {
  HDC hdc = make_dc();
  RECT r{1, 1, 7, 5};
  // Only border pixels whose x + y is even are inverted, such as (1, 1), (3, 1) and (6, 2), so the
  // dots keep their rhythm around the corners.
  DrawFocusRect(hdc, &r);
  EXPECT_TRUE(
      matches({0, 0}, {"........", ".K.K.K..", "......K.", ".K......", "..K.K.K.", "........"}, standard_legend()));
  // Inverting the same pixels again restores them, which is how a focus mark is removed without
  // repainting what lies under it.
  DrawFocusRect(hdc, &r);
  EXPECT_EQ(ink_bounds(test::kWhite), Rect{});
  // Over a grey face the dots are the inverse of grey.
  clear(test::kGrey);
  painter::focus_rect(hdc, {0, 0, 3, 1});
  // 0xFF - 0xC0 = 0x3F in each colour byte.
  EXPECT_EQ(fb.at(0, 0), 0x3F3F3Fu);
  EXPECT_EQ(fb.at(1, 0), test::kGrey);
}

TEST_F(GdiTest, CheckBoxSquare) {
  HDC hdc = make_dc();
  clear(test::kGrey);
  // The 13 by 13 square starts at (2, 2), so the picture is compared from there. The cross runs
  // from corner to corner and touches the frame.
  painter::check_box(hdc, {2, 2, 15, 15}, painter::kChecked, false, false);
  EXPECT_TRUE(matches({2, 2},
                      {"KKKKKKKKKKKKK", "KK.........KK", "K.K.......K.K", "K..K.....K..K", "K...K...K...K",
                       "K....K.K....K", "K.....K.....K", "K....K.K....K", "K...K...K...K", "K..K.....K..K",
                       "K.K.......K.K", "KK.........KK", "KKKKKKKKKKKKK"},
                      standard_legend()));
  // Measured against grey, the ink fills the whole square and does not go beyond it.
  EXPECT_EQ(ink_bounds(test::kGrey), (Rect{2, 2, 15, 15}));
  clear(test::kGrey);
  // With the last argument set, the frame is dark grey instead of black. Its first three rows and
  // its last, row 12, are compared.
  painter::check_box(hdc, {0, 0, 13, 13}, painter::kUnchecked, false, true);
  EXPECT_TRUE(matches({0, 0}, {"DDDDDDDDDDDDD", "D...........D", "D...........D"}, standard_legend()));
  EXPECT_TRUE(matches({0, 12}, {"DDDDDDDDDDDDD"}, standard_legend()));
}

TEST_F(GdiTest, RadioButtonCircle) {
  HDC hdc = make_dc();
  clear(test::kGrey);
  // The pixels outside the circle keep the grey background. The dot is six pixels across with its
  // corners cut, centred in the 12 by 12 square.
  painter::radio_button(hdc, {0, 0, 12, 12}, true, false, false);
  EXPECT_TRUE(matches({0, 0},
                      {"GGGGKKKKGGGG", "GGKK....KKGG", "GK........KG", "GK..KKKK..KG", "K..KKKKKK..K", "K..KKKKKK..K",
                       "K..KKKKKK..K", "K..KKKKKK..K", "GK..KKKK..KG", "GK........KG", "GGKK....KKGG", "GGGGKKKKGGGG"},
                      standard_legend()));
}

TEST_F(GdiTest, GroupBoxCutsItsCaptionIntoTheTopLine) {
  HDC hdc = make_dc();
  SelectObject(hdc, CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"));
  // Red sets the caption's text apart from the black frame, so color_bounds can find it by itself.
  SetTextColor(hdc, RGB(255, 0, 0));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  Rect caption = painter::group_box(hdc, {10, 10, 150, 80}, "&Options", false);
  // The top line runs through the middle of the caption's height, not along the top edge of the
  // rectangle.
  int line = 10 + tm.tmHeight / 2;
  ASSERT_FALSE(caption.empty());
  EXPECT_EQ(caption.top, 10);
  EXPECT_EQ(fb.at(11, line), test::kBlack);
  EXPECT_EQ(fb.at(148, line), test::kBlack);
  // The side is looked for from just below the top line down to row 79, the last one inside the
  // exclusive bottom edge.
  EXPECT_EQ(ink_bounds(test::kWhite, {10, line + 1, 11, 80}), (Rect{10, line + 1, 11, 80})) << "left side";
  EXPECT_EQ(ink_bounds(test::kWhite, {10, 79, 150, 80}), (Rect{10, 79, 150, 80})) << "bottom";
  // Goes one pixel past the caption on either side, so the gap has to be a little wider than the
  // rectangle returned.
  for (int x = caption.left - 1; x <= caption.right; ++x)
    EXPECT_NE(fb.at(x, line), test::kBlack) << "the line runs under the caption at x " << x;
  Rect red = color_bounds(0xFF0000, fb.bounds());
  EXPECT_FALSE(red.empty());
  EXPECT_EQ(red.intersect(caption), red) << "the caption's text lies in the rectangle returned";
  RestoreDC(hdc, -1);
  EXPECT_EQ(GetTextColor(hdc), RGB(255, 0, 0)) << "the context is left as it was";
  EXPECT_EQ(GetBkMode(hdc), OPAQUE);
}

TEST_F(GdiTest, ScrollArrows) {
  const std::vector<std::string> up = {"GGGKGGG", "GGKKKGG", "GKKKKKG", "KKKKKKK", "GGKKKGG", "GGKKKGG", "GGKKKGG"};
  const std::vector<std::string> right = {"GGGKGGG", "GGGKKGG", "KKKKKKG", "KKKKKKK", "KKKKKKG", "GGGKKGG", "GGGKGGG"};
  // A disabled arrow has the same shape, with dark grey in place of black.
  std::vector<std::string> grey_up = up;
  for (auto &row : grey_up)
    for (char &c : row) c = c == 'K' ? 'D' : c;
  struct Case {
    const char *name;
    painter::Arrow direction;
    bool pushed, enabled;
    // The glyph is 7 by 7 in a 17 by 17 button, so it starts at (17 - 7) / 2 = 5, and at 6 when
    // pushed.
    win16::Point at;  // the glyph's top-left corner
    const std::vector<std::string> &glyph;
  } cases[] = {
      {"up", painter::Arrow::Up, false, true, {5, 5}, up},
      {"right", painter::Arrow::Right, false, true, {5, 5}, right},
      {"pushed", painter::Arrow::Up, true, true, {6, 6}, up},
      {"disabled", painter::Arrow::Up, false, false, {5, 5}, grey_up},
  };
  HDC hdc = make_dc();
  for (const Case &c : cases) {
    clear(test::kWhite);
    painter::scroll_arrow(hdc, {0, 0, 17, 17}, c.direction, c.pushed, c.enabled);
    EXPECT_TRUE(matches(c.at, c.glyph, standard_legend())) << c.name;
    // The second row tells the two states apart: a white highlight when the button is up, a dark
    // shadow when it is pushed.
    EXPECT_TRUE(
        matches({0, 0}, {"KKKKKKKKKKKKKKKKK", c.pushed ? "KDDDDDDDDDDDDDDDK" : "KWWWWWWWWWWWWWWDK"}, standard_legend()))
        << c.name;
  }
}

TEST_F(GdiTest, ScrollBarPartsTileTheBar) {
  HDC hdc = make_dc();
  painter::scroll_bar(hdc, {0, 0, 17, 100}, true, {0, 40, 17, 57}, true);
  // Each arrow is as long as the bar is broad, so they take rows 0 to 16 and 83 to 99. The black
  // rows at 16 and 83 checked below are the edges facing the track.
  EXPECT_EQ(painter::scroll_arrow_length({0, 0, 17, 100}, true), 17);
  EXPECT_EQ(fb.at(8, 20), test::kGrey) << "track";
  EXPECT_EQ(fb.at(0, 20), test::kBlack) << "outline";
  EXPECT_EQ(fb.at(8, 16), test::kBlack) << "below the top arrow";
  EXPECT_EQ(fb.at(8, 83), test::kBlack) << "above the bottom arrow";
  // The thumb covers rows 40 to 56: its highlight starts one pixel inside the frame, and row 56 is
  // the frame's last.
  EXPECT_EQ(fb.at(1, 41), test::kWhite) << "the thumb's highlight";
  EXPECT_EQ(fb.at(8, 56), test::kBlack) << "the thumb's frame";
  // A bar too short for two whole arrows shares its length between them.
  EXPECT_EQ(painter::scroll_arrow_length({0, 0, 17, 20}, true), 10);
  // A horizontal bar takes its arrow length from its height; 60 pixels leave room for two arrows
  // of 17, so neither is shortened.
  EXPECT_EQ(painter::scroll_arrow_length({0, 0, 60, 17}, false), 17);
}

TEST_F(GdiTest, DialogFrameBands) {
  struct Case {
    bool active;
    char band;
  } cases[] = {{true, 'N'}, {false, 'W'}};
  HDC hdc = make_dc();
  for (const Case &c : cases) {
    clear(test::kGrey);
    Rect inside = painter::dialog_frame(hdc, {0, 0, 20, 20}, c.active);
    // Each side takes four pixels: a black line, two of the coloured band and another black line.
    // That leaves 4 to 16 of the 20.
    EXPECT_EQ(inside, (Rect{4, 4, 16, 16}));
    std::string b(1, c.band);
    // Four pixels of frame, twelve of untouched grey and four of frame make up the 20 across.
    std::string row = "K" + b + b + "K" + "GGGGGGGGGGGG" + "K" + b + b + "K";
    EXPECT_TRUE(matches({0, 10}, {row}, standard_legend())) << (c.active ? "active" : "inactive");
    EXPECT_TRUE(
        matches({0, 0}, {"KKKKK", "K" + b + b + b + b, "K" + b + b + b + b, "K" + b + b + "KK"}, standard_legend()))
        << (c.active ? "active" : "inactive");
  }
  clear(test::kGrey);
  EXPECT_EQ(painter::border_frame(hdc, {0, 0, 5, 4}), (Rect{1, 1, 4, 3}));
  // The sixth column lies outside the rectangle and must still be grey.
  EXPECT_TRUE(matches({0, 0}, {"KKKKKG", "KGGGKG", "KGGGKG", "KKKKKG"}, standard_legend()));
}

TEST_F(GdiTest, CaptionBar) {
  HDC hdc = make_dc();
  SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  int title_width = LOWORD(GetTextExtent(hdc, "Orvanta", 7));
  // The width was measured in the system font. Another font is selected before drawing, so the
  // limit on the title's width does not come from the font the context holds then.
  SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
  struct Case {
    bool active;
    uint32_t fill, text;
  } cases[] = {{true, test::kNavy, test::kWhite}, {false, test::kWhite, test::kBlack}};
  for (const Case &c : cases) {
    clear(0x123456);
    painter::caption_bar(hdc, {0, 0, 140, 19}, "Orvanta", c.active, true);
    const char *name = c.active ? "active" : "inactive";
    EXPECT_EQ(fb.at(30, 1), c.fill) << name;
    // Measured against black, an empty result means the whole of row 18 is black. That leaves rows
    // 0 to 17 for the title.
    EXPECT_EQ(ink_bounds(test::kBlack, {0, 18, 140, 19}), Rect{}) << name << ": the line below";
    EXPECT_EQ(fb.at(2, 2), test::kGrey) << name << ": the system menu box";
    // The box takes columns 0 to 18, so the bar's own colour starts at 19.
    EXPECT_EQ(fb.at(18, 5), test::kBlack) << name << ": the box's right edge";
    EXPECT_EQ(fb.at(19, 5), c.fill) << name;
    Rect title = color_bounds(c.text, {19, 0, 140, 18});
    // Both rectangles match only if whatever differs from the fill lies within the bounds of the
    // text colour.
    EXPECT_EQ(ink_bounds(c.fill, {19, 0, 140, 18}), title) << name << ": the title is all of one colour";
    EXPECT_LE(title.width(), title_width) << name;
    // The middle is taken over the space right of the box, (19 + 140) / 2 = 79, with two pixels
    // allowed for rounding and uneven glyph edges.
    EXPECT_NEAR((title.left + title.right) / 2, (19 + 140) / 2, 2) << name << ": centred right of the box";
    EXPECT_EQ(fb.at(0, 19), 0x123456u) << name << ": nothing below the bar";
  }
  EXPECT_EQ(GetTextColor(hdc), RGB(0, 0, 0)) << "the context is left as it was";
}

TEST_F(GdiTest, SystemMenuBoxMark) {
  HDC hdc = make_dc();
  painter::system_menu_box(hdc, {0, 0, 19, 18});
  // The mark is a black-outlined bar, 11 by 3 with a white row inside, whose dark shadow falls one
  // pixel to the right and below. In the box it starts at (4, 7), with four columns free on either
  // side.
  EXPECT_TRUE(matches(
      {3, 6}, {"GGGGGGGGGGGGG", "GKKKKKKKKKKKG", "GKWWWWWWWWWKD", "GKKKKKKKKKKKD", "GGDDDDDDDDDDD", "GGGGGGGGGGGGG"},
      standard_legend()));
}

}  // namespace
