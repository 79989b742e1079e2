#include "backend/wayland/buffer_ages.h"

#include <algorithm>

namespace win16::backend {

namespace {

constexpr size_t kMaxAreas = 16;

}  // namespace

Area intersect(const Area &a, const Area &b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

void add_area(std::vector<Area> &areas, const Area &area) {
  if (area.width <= 0 || area.height <= 0) return;
  for (const Area &a : areas)
    if (intersect(a, area) == area) return;  // already inside one
  areas.push_back(area);
  if (areas.size() <= kMaxAreas) return;
  int x0 = areas[0].x, y0 = areas[0].y, x1 = x0 + areas[0].width, y1 = y0 + areas[0].height;
  for (const Area &a : areas) {
    x0 = std::min(x0, a.x), y0 = std::min(y0, a.y);
    x1 = std::max(x1, a.x + a.width), y1 = std::max(y1, a.y + a.height);
  }
  areas.assign(1, Area{x0, y0, x1 - x0, y1 - y0});
}

void BufferAges::add(uint32_t buffer) { ages_[buffer] = {}; }

void BufferAges::remove(uint32_t buffer) { ages_.erase(buffer); }

std::vector<Area> BufferAges::to_write(uint32_t buffer, std::span<const Area> damage, const Area &bounds) const {
  std::vector<Area> out;
  const auto it = ages_.find(buffer);
  if (it == ages_.end() || it->second.empty) {
    out.push_back(bounds);
    return out;
  }
  for (const Area &a : it->second.lacks) add_area(out, intersect(a, bounds));
  for (const Area &d : damage) add_area(out, intersect(d, bounds));
  return out;
}

void BufferAges::drawn(uint32_t buffer, std::span<const Area> damage, const Area &bounds) {
  for (auto &[id, age] : ages_) {
    if (id == buffer) {
      age = {false, {}};
    } else if (!age.empty) {
      for (const Area &d : damage) add_area(age.lacks, intersect(d, bounds));
    }
  }
}

}  // namespace win16::backend
