// Reads a PNG (such as a headless screenshot) into 0x00RRGGBB pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool empty() const { return pixels.empty(); }
};

// Empty when the file cannot be read.
PngImage read_png(const std::string &path);

}  // namespace test
