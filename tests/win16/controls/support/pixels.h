// Reading back what a window shows, and comparing it with what it should
// show: a mismatch names the first wrong pixel and saves the actual image.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "win16.h"

namespace test {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB, row by row
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// The client area of `hwnd` as painted now (after UpdateWindow).
Pixels capture(HWND hwnd);

// `expected` draws one character a pixel; `palette` maps each character to
// its colour. On a mismatch the actual image is written to `png_path`.
::testing::AssertionResult looks_like(const Pixels &actual, const std::vector<std::string> &expected,
                                      const std::vector<std::pair<char, uint32_t>> &palette,
                                      const std::string &png_path);

uint32_t sys_rgb(int color_index);

}  // namespace test
