#include <gtest/gtest.h>

#include <string>

#include "win16/gdi.h"

namespace {

std::string str(const RECT &r) {
  return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
}

TEST(RectFunctions, IntersectAndUnion) {
  struct Case {
    RECT a, b;
    RECT intersection;
    BOOL overlaps;
    RECT union_;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, TRUE, {0, 0, 10, 10}},
      // Touching edges share no pixel: right and bottom lie outside.
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 20, 10}},
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, FALSE, {0, 0, 30, 30}},
      // An empty rectangle adds nothing to a union, wherever it lies.
      {{0, 0, 10, 10}, {50, 50, 50, 60}, {0, 0, 0, 0}, FALSE, {0, 0, 10, 10}},
      {{-5, -5, 5, 5}, {-10, 0, 0, 10}, {-5, 0, 0, 5}, TRUE, {-10, -5, 5, 10}},
  };
  for (const Case &c : cases) {
    RECT out{1, 1, 1, 1};
    EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.overlaps) << str(c.a) << " & " << str(c.b);
    EXPECT_TRUE(EqualRect(&out, &c.intersection)) << str(c.a) << " & " << str(c.b) << " gave " << str(out);
    UnionRect(&out, &c.a, &c.b);
    EXPECT_TRUE(EqualRect(&out, &c.union_)) << str(c.a) << " | " << str(c.b) << " gave " << str(out);
  }
}

TEST(RectFunctions, PointsOnTheRightAndBottomEdgesAreOutside) {
  RECT r{10, 20, 30, 40};
  struct Case {
    POINT p;
    BOOL inside;
  } cases[] = {
      {{10, 20}, TRUE}, {{29, 39}, TRUE}, {{30, 25}, FALSE}, {{15, 40}, FALSE}, {{9, 25}, FALSE}, {{15, 19}, FALSE},
  };
  for (const Case &c : cases) EXPECT_EQ(PtInRect(&r, c.p), c.inside) << "(" << c.p.x << "," << c.p.y << ")";
}

TEST(RectFunctions, EmptinessAndMoves) {
  struct Case {
    RECT r;
    BOOL empty;
  } cases[] = {{{0, 0, 1, 1}, FALSE}, {{0, 0, 0, 5}, TRUE}, {{5, 5, 2, 8}, TRUE}, {{0, 3, 4, 3}, TRUE}};
  for (const Case &c : cases) EXPECT_EQ(IsRectEmpty(&c.r), c.empty) << str(c.r);

  RECT r;
  SetRect(&r, 1, 2, 3, 4);
  InflateRect(&r, 2, -1);
  EXPECT_EQ(str(r), "{-1,3,5,3}");
  OffsetRect(&r, 10, -3);
  EXPECT_EQ(str(r), "{9,0,15,0}");
  RECT copy;
  CopyRect(&copy, &r);
  EXPECT_TRUE(EqualRect(&copy, &r));
  SetRectEmpty(&copy);
  EXPECT_EQ(str(copy), "{0,0,0,0}");
}

TEST(RectFunctions, NullPointersAreRefused) {
  RECT r{0, 0, 5, 5};
  EXPECT_EQ(IntersectRect(nullptr, &r, &r), FALSE);
  EXPECT_EQ(IntersectRect(&r, nullptr, &r), FALSE);
  EXPECT_EQ(str(r), "{0,0,0,0}");
  EXPECT_EQ(IsRectEmpty(nullptr), TRUE);
  EXPECT_EQ(EqualRect(&r, nullptr), FALSE);
  EXPECT_EQ(PtInRect(nullptr, POINT{0, 0}), FALSE);
  SetRect(nullptr, 1, 2, 3, 4);
  InflateRect(nullptr, 1, 1);
  OffsetRect(nullptr, 1, 1);
  CopyRect(nullptr, &r);
}

}  // namespace
