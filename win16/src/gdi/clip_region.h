// The part of a framebuffer a device context may draw into: a set of
// disjoint rectangles, so that excluding a control's rectangle from its
// parent's paint leaves the rest exact.
#pragma once

#include <vector>

#include "common/geometry.h"

namespace win16 {

class ClipRegion {
 public:
  ClipRegion() = default;
  explicit ClipRegion(const Rect &r) {
    if (!r.empty()) rects_.push_back(r);
  }

  void intersect(const Rect &r);
  void exclude(const Rect &r);
  bool empty() const { return rects_.empty(); }
  bool contains(Point p) const;
  Rect bounds() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int kind() const;
  const std::vector<Rect> &rects() const { return rects_; }

 private:
  std::vector<Rect> rects_;
};

}  // namespace win16
