#include "gdi/tab_stops.h"

#include <algorithm>
#include <cstdlib>

namespace win16 {

TabStops::TabStops(int count, const int16_t *stops, int default_interval) : interval_(std::max(1, default_interval)) {
  if (!stops || count <= 0) return;
  if (count == 1) {
    if (stops[0] > 0) interval_ = stops[0];
    return;
  }
  for (int i = 0; i < count; ++i) stops_.push_back(std::abs(stops[i]));
  std::sort(stops_.begin(), stops_.end());
}

int TabStops::next(int x) const {
  for (int stop : stops_)
    if (stop > x) return stop;
  if (x < 0) return 0;
  return (x / interval_ + 1) * interval_;
}

}  // namespace win16
