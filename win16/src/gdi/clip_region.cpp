#include "gdi/clip_region.h"

#include "win16/gdi.h"

namespace win16 {

void ClipRegion::intersect(const Rect &r) {
  std::vector<Rect> kept;
  for (const Rect &piece : rects_) {
    Rect cut = piece.intersect(r);
    if (!cut.empty()) kept.push_back(cut);
  }
  rects_ = std::move(kept);
}

void ClipRegion::exclude(const Rect &r) {
  if (r.empty()) return;
  std::vector<Rect> kept;
  for (const Rect &piece : rects_) {
    Rect hole = piece.intersect(r);
    if (hole.empty()) {
      kept.push_back(piece);
      continue;
    }
    // Bands above and below the hole span the piece; the sides fill between.
    const Rect parts[] = {
        {piece.left, piece.top, piece.right, hole.top},
        {piece.left, hole.bottom, piece.right, piece.bottom},
        {piece.left, hole.top, hole.left, hole.bottom},
        {hole.right, hole.top, piece.right, hole.bottom},
    };
    for (const Rect &part : parts)
      if (!part.empty()) kept.push_back(part);
  }
  rects_ = std::move(kept);
}

bool ClipRegion::contains(Point p) const {
  for (const Rect &piece : rects_)
    if (piece.contains(p)) return true;
  return false;
}

Rect ClipRegion::bounds() const {
  Rect all;
  for (const Rect &piece : rects_) all = all.unite(piece);
  return all;
}

int ClipRegion::kind() const {
  if (rects_.empty()) return NULLREGION;
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace win16
