// What oa-make reads: frames as RGB pictures with their delays, and sound.
// Each reader gives the frames, or one line saying what is wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oa_make {

struct RgbFrame {
  std::vector<uint8_t> rgb;  // width * height * 3, rows top first
  int delay_ms = 0;          // 0: none given
};

struct Frames {
  int width = 0;
  int height = 0;
  std::vector<RgbFrame> frames;
  std::string error;  // empty when the frames were read
};

struct Wave {
  uint32_t rate = 0;
  uint8_t channels = 0;
  uint8_t bits = 0;
  std::vector<uint8_t> pcm;
  std::string error;
};

// An animated GIF, each frame drawn over the ones before as its disposal says.
Frames read_gif(const std::string &path);
// Every .png file of a folder, in name order; all of one size.
Frames read_png_folder(const std::string &folder);
// A PCM WAV file: 8- or 16-bit, mono or stereo, 8000 to 48000 samples a second.
Wave read_wav(const std::string &path);

}  // namespace oa_make
