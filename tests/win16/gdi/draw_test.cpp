/*
 * Draws fills, frames, lines, pixels and pattern blits through a context from make_dc, then reads
 * the result back from the fixture's framebuffer fb. Most expected pictures are rows of letters
 * that matches compares from a given top-left corner, using standard_legend to turn letters into
 * colours. Other checks read single pixels, or ask ink_bounds for the area that differs from a
 * background. A context keeps its pen, brush and position between calls, so the order of the
 * SelectObject and MoveTo calls matters within a test.
 */
#include <gtest/gtest.h>

#include "support/gdi_test.h"
#include "win16.h"

namespace {

using test::GdiTest;
using test::standard_legend;
using win16::Rect;

HBRUSH stock_brush(int kind) { return static_cast<HBRUSH>(GetStockObject(kind)); }

TEST_F(GdiTest, FillRectLeavesTheRightAndBottomEdgesOut) {
  HDC hdc = make_dc();
  // Covers columns 2 to 5 and rows 1 to 3, four pixels by three; column 6 and row 4 stay
  // untouched.
  RECT r{2, 1, 6, 4};
  EXPECT_NE(FillRect(hdc, &r, stock_brush(BLACK_BRUSH)), 0);
  EXPECT_TRUE(matches({0, 0}, {"........", "..KKKK..", "..KKKK..", "..KKKK..", "........"}, standard_legend()));
}

TEST_F(GdiTest, FrameRectDrawsOnePixelInside) {
  HDC hdc = make_dc();
  RECT r{1, 1, 6, 5};
  // The frame lies on columns 1 to 5 and rows 1 to 4, inside the exclusive right and bottom edges,
  // and leaves a hollow of three by two pixels.
  FrameRect(hdc, &r, stock_brush(BLACK_BRUSH));
  EXPECT_TRUE(matches({0, 0}, {".......", ".KKKKK.", ".K...K.", ".K...K.", ".KKKKK.", "......."}, standard_legend()));
}

TEST_F(GdiTest, InvertRectTwiceRestores) {
  HDC hdc = make_dc();
  fb.set(3, 3, 0x123456);
  RECT r{0, 0, 10, 10};
  InvertRect(hdc, &r);
  EXPECT_EQ(fb.at(0, 0), test::kBlack);
  // Each colour byte is complemented: 0xFFFFFF - 0x123456 = 0xEDCBA9.
  EXPECT_EQ(fb.at(3, 3), 0xEDCBA9u);
  EXPECT_EQ(fb.at(10, 10), test::kWhite);
  InvertRect(hdc, &r);
  EXPECT_EQ(fb.at(3, 3), 0x123456u);
  // The region stops before (3, 3), which holds its own colour again; an empty Rect means no pixel
  // in it differs from white.
  EXPECT_EQ(ink_bounds(test::kWhite, {0, 0, 3, 3}), Rect{});
}

TEST_F(GdiTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  HDC hdc = make_dc();
  SelectObject(hdc, GetStockObject(LTGRAY_BRUSH));
  EXPECT_EQ(Rectangle(hdc, 1, 1, 6, 5), TRUE);
  EXPECT_TRUE(matches({0, 0}, {".......", ".KKKKK.", ".KGGGK.", ".KGGGK.", ".KKKKK.", "......."}, standard_legend()));
  // Without a pen the fill is a pixel smaller, as on the original.
  clear(test::kWhite);
  // The light grey brush is still selected. The fill now ends at column 4 and row 3, where the
  // outlined shape reached column 5 and row 4.
  SelectObject(hdc, GetStockObject(NULL_PEN));
  Rectangle(hdc, 1, 1, 6, 5);
  EXPECT_TRUE(matches({0, 0}, {".......", ".GGGG..", ".GGGG..", ".GGGG..", "......."}, standard_legend()));
  // A hollow brush keeps the inside.
  clear(test::kWhite);
  // The null pen would otherwise stay in the context, and with a null brush nothing would show.
  SelectObject(hdc, GetStockObject(BLACK_PEN));
  SelectObject(hdc, GetStockObject(NULL_BRUSH));
  Rectangle(hdc, 0, 0, 4, 3);
  EXPECT_TRUE(matches({0, 0}, {"KKKK.", "K..K.", "KKKK.", "....."}, standard_legend()));
}

TEST_F(GdiTest, LinesStopShortOfTheirEnd) {
  HDC hdc = make_dc();
  // MoveTo returns the previous position with x in the low word and y in the high word, so a fresh
  // context at the origin gives 0.
  EXPECT_EQ(MoveTo(hdc, 1, 1), 0u);
  LineTo(hdc, 5, 1);
  EXPECT_EQ(MoveTo(hdc, 0, 3), static_cast<DWORD>(MAKELONG(5, 1))) << "LineTo moves the current position";
  // Sets (0, 3), (1, 4) and (2, 5). The upward line that follows sets rows 6, 5 and 4 and leaves
  // out row 3, so the end point is dropped whatever the direction.
  LineTo(hdc, 3, 6);
  MoveTo(hdc, 6, 6);
  LineTo(hdc, 6, 3);
  EXPECT_TRUE(matches({0, 0}, {".......", ".KKKK..", ".......", "K......", ".K....K", "..K...K", "......K"},
                      standard_legend()));
}

TEST_F(GdiTest, DottedPensSkipEveryOtherPixel) {
  HDC hdc = make_dc();
  HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  SelectObject(hdc, dotted);
  SetBkMode(hdc, TRANSPARENT);
  MoveTo(hdc, 0, 0);
  LineTo(hdc, 8, 0);
  // An opaque context fills the gaps with its background colour.
  SetBkMode(hdc, OPAQUE);
  SetBkColor(hdc, RGB(192, 192, 192));
  MoveTo(hdc, 0, 1);
  LineTo(hdc, 8, 1);
  EXPECT_TRUE(matches({0, 0}, {"K.K.K.K..", "KGKGKGKG."}, standard_legend()));
  SelectObject(hdc, GetStockObject(NULL_PEN));
  MoveTo(hdc, 0, 3);
  LineTo(hdc, 8, 3);
  // The region starts at row 2 to leave out the two dotted lines. The context is still opaque, so
  // this also shows that a null pen fills no gaps.
  EXPECT_EQ(ink_bounds(test::kWhite, {0, 2, 10, 10}), Rect{}) << "the null pen draws nothing";
}

TEST_F(GdiTest, PixelsOutsideTheClipAreInvalid) {
  HDC hdc = make_dc({0, 0}, {0, 0, 10, 10});
  EXPECT_EQ(SetPixel(hdc, 2, 3, RGB(10, 20, 30)), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(hdc, 2, 3), RGB(10, 20, 30));
  // A COLORREF keeps red in its low byte while a framebuffer pixel has it in the high one, so 10,
  // 20, 30 reads as 0A, 14, 1E.
  EXPECT_EQ(fb.at(2, 3), 0x0A141Eu);
  struct Case {
    int x, y;
  } outside[] = {{10, 0}, {0, 10}, {-1, 5}, {5, -1}, {1000, 1000}};
  // The clip covers 0 to 9 both ways, so the first four points lie one pixel beyond each of its
  // edges.
  for (auto [x, y] : outside) {
    EXPECT_EQ(SetPixel(hdc, x, y, RGB(0, 0, 0)), CLR_INVALID) << x << "," << y;
    EXPECT_EQ(GetPixel(hdc, x, y), CLR_INVALID) << x << "," << y;
  }
  EXPECT_EQ(fb.at(10, 0), test::kWhite);
}

TEST_F(GdiTest, PatBltRasterOperations) {
  struct Case {
    const char *name;
    DWORD rop;
    uint32_t before;
    // The value before the blit matters only to the two inverting operations. PATINVERT combines
    // it with the brush by exclusive or: 0x123456 ^ 0xC0C0C0 = 0xD2F496.
    uint32_t after;
  } cases[] = {
      {"PATCOPY", PATCOPY, 0x123456, 0xC0C0C0},     {"BLACKNESS", BLACKNESS, 0x123456, 0x000000},
      {"WHITENESS", WHITENESS, 0x123456, 0xFFFFFF}, {"DSTINVERT", DSTINVERT, 0x123456, 0xEDCBA9},
      {"PATINVERT", PATINVERT, 0x123456, 0xD2F496},
  };
  HDC hdc = make_dc();
  SelectObject(hdc, GetStockObject(LTGRAY_BRUSH));
  for (const Case &c : cases) {
    clear(c.before);
    // A negative extent reaches back from the point given.
    EXPECT_EQ(PatBlt(hdc, 6, 5, -4, -3, c.rop), TRUE) << c.name;
    // From (6, 5), extents of -4 and -3 cover columns 2 to 5 and rows 2 to 4. The first two points
    // are opposite corners of that area; the next two lie just right of it and just below it.
    EXPECT_EQ(fb.at(2, 2), c.after) << c.name;
    EXPECT_EQ(fb.at(5, 4), c.after) << c.name;
    EXPECT_EQ(fb.at(6, 4), c.before) << c.name;
    EXPECT_EQ(fb.at(2, 5), c.before) << c.name;
  }
  EXPECT_EQ(PatBlt(hdc, 0, 0, 5, 5, SRCCOPY), FALSE) << "no source to copy from";
}

TEST_F(GdiTest, DrawingIsClippedEverywhere) {
  // Each drawing call, made to cover far more than the clip allows.
  HDC hdc = make_dc({0, 0}, {20, 20, 40, 40});
  SelectObject(hdc, GetStockObject(BLACK_BRUSH));
  RECT big{0, 0, 160, 120};
  FillRect(hdc, &big, stock_brush(BLACK_BRUSH));
  FrameRect(hdc, &big, stock_brush(BLACK_BRUSH));
  InvertRect(hdc, &big);
  Rectangle(hdc, 0, 0, 160, 120);
  MoveTo(hdc, 0, 0);
  LineTo(hdc, 159, 119);
  PatBlt(hdc, 0, 0, 160, 120, PATCOPY);
  HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
  SelectObject(hdc, wide);
  MoveTo(hdc, 0, 30);
  LineTo(hdc, 159, 30);
  TextOut(hdc, 0, 15, "Clipped text that runs far", 26);
  DrawFocusRect(hdc, &big);
  // One check at the end serves all the calls, since ink left outside the clip widens these
  // bounds. Which colours end up inside the clip does not matter.
  Rect ink = ink_bounds(test::kWhite);
  EXPECT_TRUE(ink.empty() || (ink.left >= 20 && ink.top >= 20 && ink.right <= 40 && ink.bottom <= 40))
      << "ink reaches " << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
}

}  // namespace
