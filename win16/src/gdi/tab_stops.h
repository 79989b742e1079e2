// Where tabs move the pen, as TabbedTextOut and DrawText place them.
#pragma once

#include <cstdint>
#include <vector>

namespace win16 {

class TabStops {
 public:
  // No stops: one every `default_interval` pixels; one stop: that interval;
  // more: those positions, and past the last one the default interval.
  TabStops(int count, const int16_t *stops, int default_interval);

  // The first stop right of `x`, both measured from the tab origin.
  int next(int x) const;

 private:
  int interval_ = 0;
  std::vector<int> stops_;
};

}  // namespace win16
