// Writing .oa files: frames of palette indices in, key and delta frames
// compressed by runs out. For the tools, the sample generator and tests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "player/format/oa_format.h"

namespace oa {

// A picture's operations: a key frame's from nothing, a delta's against
// the frame before (skipping what did not change).
std::vector<uint8_t> encode_key(std::span<const uint8_t> pixels);
std::vector<uint8_t> encode_delta(std::span<const uint8_t> previous, std::span<const uint8_t> pixels);

class Writer {
 public:
  Writer(int width, int height, uint16_t rate_num, uint16_t rate_den, Sound sound = {});

  // A frame of width * height indices. The palette is written when it
  // differs from the one before (only the entries between the first and
  // last that changed). A frame is a key frame when asked, when it is the
  // first, every key_interval frames, or when that is no larger than its delta.
  void add(std::span<const uint8_t> pixels, const Palette &palette, uint16_t duration_ms,
           std::span<const uint8_t> pcm = {}, bool key = false);
  std::vector<uint8_t> finish();

  int key_interval = 60;

 private:
  Header header_;
  std::vector<uint8_t> frames_;
  std::vector<uint8_t> previous_;
  std::optional<Palette> palette_;
  uint32_t since_key_ = 0;
};

// The durations of frames at a steady rate, in whole milliseconds that add
// up without drift: frame i lasts round((i+1)*1000*den/num) - round(i*1000*den/num).
uint16_t frame_duration(uint32_t index, uint16_t rate_num, uint16_t rate_den);

}  // namespace oa
