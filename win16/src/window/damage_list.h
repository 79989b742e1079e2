// Where the screen image must be composed again, or shown again: a few
// disjoint rectangles, merged where they touch, and one bounding box when
// they grow too many to be worth walking.
#pragma once

#include <vector>

#include "common/geometry.h"

namespace win16 {

class DamageList {
 public:
  // More rectangles than this cost more to walk than one bounding box costs
  // to copy.
  static constexpr size_t kMaxRects = 16;

  void add(const Rect &r) {
    // Inside the last piece, as most of a run of small drawings is: no two
    // pieces touch, so nothing else would merge.
    if (!rects_.empty() && rects_.back().intersect(r) == r) return;
    merge(r);
  }
  bool empty() const { return rects_.empty(); }
  void clear() { rects_.clear(); }
  const std::vector<Rect> &rects() const { return rects_; }
  auto begin() const { return rects_.begin(); }
  auto end() const { return rects_.end(); }

 private:
  void merge(const Rect &r);

  std::vector<Rect> rects_;
};

}  // namespace win16
