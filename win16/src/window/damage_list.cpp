#include "window/damage_list.h"

namespace win16 {

void DamageList::merge(const Rect &r) {
  if (r.empty()) return;
  Rect merged = r;
  // A rectangle that touches others takes them in, so the list stays a
  // few disjoint pieces.
  for (bool grew = true; grew;) {
    grew = false;
    for (auto it = rects_.begin(); it != rects_.end(); ++it) {
      if (it->intersect(merged.inflate(1, 1)).empty()) continue;
      merged = merged.unite(*it);
      rects_.erase(it);
      grew = true;
      break;
    }
  }
  rects_.push_back(merged);
  if (rects_.size() > kMaxRects) {
    Rect all;
    for (const Rect &each : rects_) all = all.unite(each);
    rects_.assign(1, all);
  }
}

}  // namespace win16
