// Frames of true colour made palette indices, a frame at a time: the
// colours of a run of frames are counted first, then each frame is mapped
// to the palette they give, exactly when the run holds at most 256
// colours, else by median cut and Floyd-Steinberg dithering.
#pragma once

#include <array>
#include <optional>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "player/format/oa_format.h"

namespace oa_make {

class ColourCount {
 public:
  ColourCount();
  void add(const std::vector<uint8_t> &rgb);
  // At most 256 colours so far.
  bool exact() const { return exact_; }

 private:
  friend class ColourMap;
  // Colours counted in 5 bits a channel.
  struct Bucket {
    uint32_t count = 0;
    uint64_t sum[3] = {0, 0, 0};
    uint8_t at[3] = {0, 0, 0};
  };
  bool exact_ = true;
  std::unordered_map<uint32_t, uint8_t> colours_;
  std::vector<Bucket> buckets_;
};

class ColourMap {
 public:
  ColourMap(const ColourCount &counted, int width, int height);
  const oa::Palette &palette() const { return palette_; }
  bool dithered() const { return !exact_.has_value(); }
  std::vector<uint8_t> map(const std::vector<uint8_t> &rgb);

 private:
  int nearest(int r, int g, int b);

  int width_;
  int height_;
  oa::Palette palette_{};
  int colours_ = 0;
  std::optional<std::unordered_map<uint32_t, uint8_t>> exact_;
  std::vector<int16_t> nearest_;  // per 5-bit colour, -1 until asked
};

}  // namespace oa_make
