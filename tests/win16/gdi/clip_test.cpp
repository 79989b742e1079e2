/*
 * Draws through device contexts onto a small white framebuffer and checks which pixels changed.
 * Most tests narrow the clip or move the origin, flood the context with fill_all() and read the
 * result with ink_bounds(), which gives the box around pixels that differ from a colour. Others
 * check what the calls return, including for contexts that are released or have no pixels.
 * Rectangles leave out their right and bottom edges throughout.
 */
#include <gtest/gtest.h>

#include "support/gdi_test.h"
#include "win16.h"

namespace {

using test::GdiTest;
using win16::Rect;

// The rectangle reaches far past the framebuffer on every side, so what gets painted is decided by
// the clip alone.
void fill_all(HDC hdc, int kind = BLACK_BRUSH) {
  RECT all{-1000, -1000, 1000, 1000};
  FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(kind)));
}

TEST_F(GdiTest, IntersectClipRectKeepsDrawingInside) {
  HDC hdc = make_dc();
  EXPECT_EQ(IntersectClipRect(hdc, 10, 20, 50, 60), SIMPLEREGION);
  // The clips add up: 10,20,50,60 and 30,0,200,40 have 30,20,50,40 in common.
  EXPECT_EQ(IntersectClipRect(hdc, 30, 0, 200, 40), SIMPLEREGION);
  fill_all(hdc);
  EXPECT_EQ(ink_bounds(test::kWhite), (Rect{30, 20, 50, 40}));
  RECT box;
  EXPECT_EQ(GetClipBox(hdc, &box), SIMPLEREGION);
  EXPECT_EQ(Rect::from(box), (Rect{30, 20, 50, 40}));
  // This corner shares nothing with the clip left so far, which empties it.
  EXPECT_EQ(IntersectClipRect(hdc, 0, 0, 5, 5), NULLREGION);
  clear(test::kWhite);
  fill_all(hdc);
  EXPECT_TRUE(ink_bounds(test::kWhite).empty());
}

TEST_F(GdiTest, ExcludeClipRectLeavesAnExactHole) {
  HDC hdc = make_dc();
  IntersectClipRect(hdc, 10, 10, 40, 40);
  EXPECT_EQ(ExcludeClipRect(hdc, 20, 15, 30, 25), COMPLEXREGION);
  fill_all(hdc);
  EXPECT_EQ(ink_bounds(test::kWhite), (Rect{10, 10, 40, 40}));
  // The outer bounds can't show a hole, so the search is turned round: within the hole, the box
  // around all that isn't black must be the whole hole.
  EXPECT_EQ(ink_bounds(test::kBlack, {20, 15, 30, 25}), (Rect{20, 15, 30, 25})) << "the hole stays white";
  EXPECT_TRUE(ink_bounds(test::kWhite, {20, 15, 30, 25}).empty());
  // One pixel on each side: left, right, above, below. Column 30 and row 25 are already outside
  // the hole, since its right and bottom edges don't belong to it.
  for (auto [x, y] : {std::pair{19, 20}, {30, 20}, {25, 14}, {25, 25}})
    EXPECT_EQ(fb.at(x, y), test::kBlack) << "beside the hole at " << x << "," << y;
}

TEST_F(GdiTest, TheTargetPlacesAndClipsTheContext) {
  // A child window's context: origin at its corner, clipped to its parent.
  HDC hdc = make_dc({20, 30}, {25, 30, 60, 50});
  fill_all(hdc);
  EXPECT_EQ(ink_bounds(test::kWhite), (Rect{25, 30, 60, 50}));
  RECT box;
  GetClipBox(hdc, &box);
  // The device clip less the origin: 25-20, 30-30, 60-20 and 50-30 give 5,0,40,20.
  EXPECT_EQ(Rect::from(box), (Rect{5, 0, 40, 20})) << "in the context's own coordinates";
  clear(test::kWhite);
  SetPixel(hdc, 5, 0, RGB(0, 0, 0));
  EXPECT_EQ(fb.at(25, 30), test::kBlack);
}

TEST_F(GdiTest, ClipNeverReachesOutsideTheFramebuffer) {
  HDC hdc = make_dc({0, 0}, {-50, -50, 500, 500});
  fill_all(hdc);
  EXPECT_EQ(ink_bounds(test::kWhite), fb.bounds());
}

TEST_F(GdiTest, ViewportOriginShiftsLogicalCoordinates) {
  HDC hdc = make_dc();
  EXPECT_EQ(SetViewportOrg(hdc, 10, 5), 0u);
  // The previous origin comes back in one DWORD, x in the low word and y in the high word.
  EXPECT_EQ(SetViewportOrg(hdc, 30, 20), static_cast<DWORD>(MAKELONG(10, 5)));
  EXPECT_EQ(GetViewportOrg(hdc), static_cast<DWORD>(MAKELONG(30, 20)));
  RECT r{0, 0, 4, 3};
  FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(ink_bounds(test::kWhite), (Rect{30, 20, 34, 23}));
  // Clip rectangles given after the move are in the moved coordinates.
  IntersectClipRect(hdc, 0, 0, 2, 2);
  // The clip stays where it was on the device: 0,0,2,2 set under origin 30,20 is still 30,20,32,22
  // after the origin goes back.
  SetViewportOrg(hdc, 0, 0);
  clear(test::kWhite);
  fill_all(hdc);
  EXPECT_EQ(ink_bounds(test::kWhite), (Rect{30, 20, 32, 22}));
}

TEST_F(GdiTest, SaveAndRestoreBringBackTheState) {
  HDC hdc = make_dc();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  int first = SaveDC(hdc);
  EXPECT_EQ(first, 1);
  SelectObject(hdc, red);
  SetTextColor(hdc, RGB(1, 2, 3));
  SetBkMode(hdc, TRANSPARENT);
  IntersectClipRect(hdc, 0, 0, 10, 10);
  // Level 1 holds the defaults; level 2 holds the red brush, the text colour, the transparent mode
  // and the small clip. The changes after this line belong to no saved level.
  EXPECT_EQ(SaveDC(hdc), 2);
  SetBkColor(hdc, RGB(4, 5, 6));
  SetViewportOrg(hdc, 7, 7);

  // -1 takes the latest save, so only the background colour and the origin go back; the text
  // colour set before it stays.
  EXPECT_EQ(RestoreDC(hdc, -1), TRUE);
  EXPECT_EQ(GetBkColor(hdc), RGB(255, 255, 255));
  EXPECT_EQ(GetViewportOrg(hdc), 0u);
  EXPECT_EQ(GetTextColor(hdc), RGB(1, 2, 3));

  EXPECT_EQ(RestoreDC(hdc, first), TRUE);
  EXPECT_EQ(GetTextColor(hdc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkMode(hdc), OPAQUE);
  // SelectObject returns the object it replaces, so this shows that the red brush is no longer
  // selected.
  EXPECT_EQ(SelectObject(hdc, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));
  fill_all(hdc);
  EXPECT_EQ(ink_bounds(test::kWhite), fb.bounds()) << "the clip is whole again";

  // Restoring level 1 used it up, so its number is no longer valid either.
  EXPECT_EQ(RestoreDC(hdc, 1), FALSE) << "nothing left to restore";
  EXPECT_EQ(RestoreDC(hdc, -1), FALSE);
  EXPECT_EQ(RestoreDC(hdc, 0), FALSE);
}

TEST_F(GdiTest, ModesAndColoursReturnThePreviousValue) {
  HDC hdc = make_dc();
  EXPECT_EQ(SetTextColor(hdc, RGB(10, 20, 30)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(hdc, RGB(0, 0, 0)), RGB(10, 20, 30));
  EXPECT_EQ(SetBkColor(hdc, RGB(1, 1, 1)), RGB(255, 255, 255));
  EXPECT_EQ(SetBkMode(hdc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(hdc, 7), 0) << "no such mode";
  // The refused mode left the earlier one in place.
  EXPECT_EQ(GetBkMode(hdc), TRANSPARENT);
  EXPECT_EQ(MoveTo(hdc, 3, 4), 0u);
  EXPECT_EQ(GetCurrentPosition(hdc), static_cast<DWORD>(MAKELONG(3, 4)));
}

TEST_F(GdiTest, ReleasedAndUnknownContextsAreRefused) {
  HDC hdc = make_dc();
  gdi().release_dc(hdc);
  RECT r{0, 0, 5, 5};
  // The handle is stale now, and each function reports that with its own failure value: 0, ERROR,
  // CLR_INVALID or FALSE.
  EXPECT_EQ(FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_EQ(IntersectClipRect(hdc, 0, 0, 1, 1), ERROR);
  EXPECT_EQ(SaveDC(hdc), 0);
  EXPECT_EQ(SetTextColor(hdc, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(hdc, 0, 0), CLR_INVALID);
  EXPECT_EQ(TextOut(hdc, 0, 0, "a", 1), FALSE);
  EXPECT_EQ(DrawText(hdc, "a", 1, &r, 0), 0);
  EXPECT_EQ(ink_bounds(test::kWhite), Rect{});
}

TEST_F(GdiTest, AContextWithoutPixelsDrawsNothing) {
  win16::DcTarget hidden;
  // Only the clip is set and no pixels are given. Drawing calls still succeed, so a program
  // needn't care, but a pixel can't be read and the clip box is empty despite the 100 by 100 clip.
  hidden.clip = {0, 0, 100, 100};
  HDC hdc = gdi().create_dc(hidden);
  ASSERT_NE(hdc, 0);
  RECT r{0, 0, 50, 50};
  EXPECT_NE(FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_EQ(GetPixel(hdc, 1, 1), CLR_INVALID);
  EXPECT_EQ(TextOut(hdc, 0, 0, "text", 4), TRUE);
  MoveTo(hdc, 0, 0);
  LineTo(hdc, 40, 40);
  EXPECT_EQ(GetClipBox(hdc, &r), NULLREGION);
}

}  // namespace
