// Frames of true colour made palette indices: one palette for a group of
// frames, exact when the group holds at most 256 colours, else made by
// median cut and applied with Floyd-Steinberg dithering.
#pragma once

#include <vector>

#include "player/format/oa_format.h"
#include "tools/oa/inputs.h"

namespace oa_make {

struct Indexed {
  oa::Palette palette{};
  std::vector<std::vector<uint8_t>> frames;
  bool dithered = false;
};

// With dither false, a group of more than 256 colours gives no frames.
Indexed quantize(const std::vector<const RgbFrame *> &group, int width, int height, bool dither = true);

}  // namespace oa_make
