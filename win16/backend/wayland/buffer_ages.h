// What each of a surface's buffers lacks of the picture on the screen: a
// buffer drawn again must first take what the others were given since it
// was last drawn (its age), and a new one everything. Kept apart from the
// memory, so that the bookkeeping is the same whatever holds the pixels.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "backend/display_driver.h"

namespace win16::backend {

class BufferAges {
 public:
  // A buffer that holds nothing worth keeping yet.
  void add(uint32_t buffer);
  void remove(uint32_t buffer);
  // What must be written into buffer for the next picture, whose changes
  // are damage: all of bounds for a buffer that holds nothing, else
  // damage and what the others were given since it was drawn.
  std::vector<Area> to_write(uint32_t buffer, std::span<const Area> damage, const Area &bounds) const;
  // The next picture was drawn into buffer: it lacks nothing now, and the
  // others lack its damage.
  void drawn(uint32_t buffer, std::span<const Area> damage, const Area &bounds);

 private:
  struct Age {
    bool empty = true;
    std::vector<Area> lacks;
  };
  std::map<uint32_t, Age> ages_;
};

// Adds area to a list of rectangles; past a few, the list becomes its
// bounding box, which costs a little more copying and no bookkeeping.
void add_area(std::vector<Area> &areas, const Area &area);
Area intersect(const Area &a, const Area &b);

}  // namespace win16::backend
