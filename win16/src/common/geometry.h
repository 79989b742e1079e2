// Plain geometry for the layer's own code; the API's RECT and POINT are
// converted at the boundary.
#pragma once

#include <algorithm>
#include <cstdint>

#include "win16/types.h"

namespace win16 {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(Point, Point) = default;
  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static Rect from_size(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
  static Rect from(const RECT &r) { return {r.left, r.top, r.right, r.bottom}; }
  RECT to_api() const {
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
            static_cast<int16_t>(bottom)};
  }

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Point origin() const { return {left, top}; }
  Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  Rect offset(Point d) const { return offset(d.x, d.y); }
  Rect inflate(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
  Rect intersect(const Rect &o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    if (r.empty()) return {};
    return r;
  }
  Rect unite(const Rect &o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
  }
  friend bool operator==(const Rect &, const Rect &) = default;
};

}  // namespace win16
