/*
 * Follows GDI objects from creation through selection to deletion, along with the stock objects,
 * system colours, MulDiv and device capabilities around them. Handles are compared directly to see
 * which object a context holds, and brushes are also tried with FillRect, since a valid handle
 * does not prove the colour. The handle 0x7777 stands for an object or context that does not
 * exist.
 */
#include <gtest/gtest.h>

#include "support/gdi_test.h"
#include "win16.h"

namespace {

using test::GdiTest;

TEST_F(GdiTest, StockObjectsAreStableAndSurviveDeletion) {
  const int kinds[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH,     DKGRAY_BRUSH,    BLACK_BRUSH,   NULL_BRUSH, WHITE_PEN,
                       BLACK_PEN,   NULL_PEN,     OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT};
  for (int kind : kinds) {
    HGDIOBJ h = GetStockObject(kind);
    EXPECT_NE(h, 0) << "stock object " << kind;
    EXPECT_EQ(GetStockObject(kind), h) << "stock object " << kind;
    // The result is left unchecked; what counts is that the same handle comes back afterwards and,
    // further down, that the black brush still paints.
    DeleteObject(h);
    EXPECT_EQ(GetStockObject(kind), h) << "stock object " << kind;
  }
  HDC hdc = make_dc();
  RECT r{0, 0, 4, 4};
  DeleteObject(GetStockObject(BLACK_BRUSH));
  FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(fb.at(0, 0), test::kBlack);
  // Neither 9 nor -1 names a stock object.
  EXPECT_EQ(GetStockObject(9), 0);
  EXPECT_EQ(GetStockObject(-1), 0);
}

TEST_F(GdiTest, StockBrushColours) {
  struct Case {
    int kind;
    uint32_t pixel;
  } cases[] = {{WHITE_BRUSH, 0xFFFFFF},
               {LTGRAY_BRUSH, 0xC0C0C0},
               {GRAY_BRUSH, 0x808080},
               {DKGRAY_BRUSH, 0x404040},
               {BLACK_BRUSH, 0x000000}};
  HDC hdc = make_dc();
  for (const Case &c : cases) {
    // The background differs from each brush in the table, so a fill that did nothing would be
    // noticed, even for white.
    clear(0x123456);
    RECT r{0, 0, 2, 2};
    FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(c.kind)));
    EXPECT_EQ(fb.at(1, 1), c.pixel) << "stock brush " << c.kind;
  }
  clear(0x123456);
  RECT r{0, 0, 2, 2};
  FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  EXPECT_EQ(fb.at(1, 1), 0x123456u) << "the null brush paints nothing";
}

TEST_F(GdiTest, SelectObjectReturnsWhatItReplaces) {
  HDC hdc = make_dc();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  ASSERT_NE(red, 0);
  ASSERT_NE(pen, 0);
  ASSERT_NE(font, 0);
  // A fresh context holds the defaults GetDC gave.
  EXPECT_EQ(SelectObject(hdc, red), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(hdc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(hdc, font), GetStockObject(SYSTEM_FONT));
  // Selecting stock objects returns the created handles and also takes them out of the context
  // before red is deleted.
  EXPECT_EQ(SelectObject(hdc, GetStockObject(NULL_BRUSH)), red);
  EXPECT_EQ(SelectObject(hdc, GetStockObject(NULL_PEN)), pen);
  EXPECT_EQ(SelectObject(hdc, GetStockObject(ANSI_VAR_FONT)), font);

  EXPECT_EQ(DeleteObject(red), TRUE);
  EXPECT_EQ(DeleteObject(red), FALSE) << "a handle deleted twice";
  EXPECT_EQ(SelectObject(hdc, red), 0) << "a deleted brush";
  EXPECT_EQ(SelectObject(hdc, 0x7777), 0) << "no such object";
  EXPECT_EQ(SelectObject(0x7777, pen), 0) << "no such context";
  EXPECT_EQ(DeleteObject(0), FALSE);
}

TEST_F(GdiTest, DrawingWithADeletedSelectedObjectFallsBackQuietly) {
  HDC hdc = make_dc();
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HFONT font = CreateFont(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  SelectObject(hdc, pen);
  SelectObject(hdc, font);
  // Both objects are deleted while the context still holds them, so the calls below have to cope
  // with stale handles.
  DeleteObject(pen);
  DeleteObject(font);
  MoveTo(hdc, 0, 0);
  EXPECT_EQ(LineTo(hdc, 5, 0), TRUE);
  // The deleted pen was red; black shows that a substitute pen drew the line.
  EXPECT_EQ(fb.at(2, 0), test::kBlack);
  EXPECT_NE(LOWORD(GetTextExtent(hdc, "abc", 3)), 0);
}

TEST_F(GdiTest, BadObjectArguments) {
  EXPECT_EQ(CreatePen(17, 1, 0), 0);
  EXPECT_EQ(CreateFontIndirect(nullptr), 0);
  LOGFONT lf{};
  lf.lfHeight = -11;
  for (char &c : lf.lfFaceName) c = 'x';  // no terminating NUL
  // The name fills the whole array, so reading it must stop at the array's size and not look for a
  // NUL beyond it.
  EXPECT_NE(CreateFontIndirect(&lf), 0);
}

TEST_F(GdiTest, SystemColoursFollowTheWindows31Scheme) {
  struct Case {
    int index;
    COLORREF color;
  } cases[] = {
      {COLOR_BTNFACE, RGB(192, 192, 192)},       {COLOR_BTNSHADOW, RGB(128, 128, 128)},
      {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},  {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
      {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},   {COLOR_INACTIVECAPTION, RGB(255, 255, 255)},
      {COLOR_INACTIVECAPTIONTEXT, RGB(0, 0, 0)}, {COLOR_WINDOW, RGB(255, 255, 255)},
      {COLOR_WINDOWTEXT, RGB(0, 0, 0)},          {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
      {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)}, {COLOR_GRAYTEXT, RGB(128, 128, 128)},
      {COLOR_BACKGROUND, RGB(192, 192, 192)},    {COLOR_WINDOWFRAME, RGB(0, 0, 0)},
      {COLOR_SCROLLBAR, RGB(192, 192, 192)},     {COLOR_BTNTEXT, RGB(0, 0, 0)},
  };
  HDC hdc = make_dc();
  for (const Case &c : cases) {
    EXPECT_EQ(GetSysColor(c.index), c.color) << "colour " << c.index;
    HBRUSH brush = GetSysColorBrush(c.index);
    // Asking again must give the same handle, not a new brush on each call.
    EXPECT_EQ(GetSysColorBrush(c.index), brush) << "colour " << c.index;
    RECT r{0, 0, 1, 1};
    FillRect(hdc, &r, brush);
    // The pixel is converted before comparing because a COLORREF has red and blue the other way
    // round: navy is 0x800000 as a COLORREF and 0x000080 as a pixel.
    EXPECT_EQ(win16::colorref_from_pixel(fb.at(0, 0)), c.color) << "brush of colour " << c.index;
    // A class background names a system colour as its index plus one.
    clear(0x123456);
    // Adding one keeps index 0, COLOR_SCROLLBAR, apart from a null brush. The clear before it
    // removes the first fill, so this one is judged by itself.
    FillRect(hdc, &r, static_cast<HBRUSH>(c.index + 1));
    EXPECT_EQ(win16::colorref_from_pixel(fb.at(0, 0)), c.color) << "colour " << c.index << " plus one";
  }
  // A bad index gives 0, which is also the value of black, so only the brush call tells failure
  // apart from a colour.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(21), 0u);
  EXPECT_EQ(GetSysColorBrush(21), 0);
}

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  struct Case {
    // The result is a * b / c, rounded: 8 * 96 / 72 = 10.67 gives 11, and 3 * 1 / -2 = -1.5 gives
    // -2. Division by zero and a result too large for an int both give -1. The product 46341 *
    // 46341 = 2147488281 exceeds a signed 32-bit int although half of it fits, so the
    // multiplication needs a wider type.
    int a, b, c, result;
  } cases[] = {
      {8, 96, 72, 11},  {10, 96, 72, 13}, {1, 1, 2, 1},  {-1, 1, 2, -1},          {3, 1, -2, -2},
      {-3, -1, -2, -2}, {5, 0, 3, 0},     {7, 1, 0, -1}, {100000, 100000, 1, -1}, {46341, 46341, 2, 1073744141},
  };
  for (const Case &c : cases)
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << "MulDiv(" << c.a << ", " << c.b << ", " << c.c << ")";
}

TEST_F(GdiTest, DeviceCaps) {
  HDC hdc = make_dc();
  EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 96);
  EXPECT_GT(GetDeviceCaps(hdc, HORZRES), 0);
  // An unknown context reports 0.
  EXPECT_EQ(GetDeviceCaps(0x7777, LOGPIXELSX), 0);
}

}  // namespace
