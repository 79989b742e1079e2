#include "support/pixels.h"

#include <cstdio>

#include "backend/headless/png_writer.h"

namespace test {

uint32_t sys_rgb(int color_index) {
  COLORREF c = GetSysColor(color_index);
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

Pixels capture(HWND hwnd) {
  UpdateWindow(hwnd);
  RECT r{};
  GetClientRect(hwnd, &r);
  Pixels p;
  p.width = r.right - r.left;
  p.height = r.bottom - r.top;
  HDC dc = GetDC(hwnd);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      p.rgb.push_back((static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
                      GetBValue(c));
    }
  ReleaseDC(hwnd, dc);
  return p;
}

::testing::AssertionResult looks_like(const Pixels &actual, const std::vector<std::string> &expected,
                                      const std::vector<std::pair<char, uint32_t>> &palette,
                                      const std::string &png_path) {
  auto colour_of = [&](char k) -> int64_t {
    for (const auto &[key, rgb] : palette)
      if (key == k) return rgb;
    return -1;
  };
  for (int y = 0; y < static_cast<int>(expected.size()); ++y) {
    for (int x = 0; x < static_cast<int>(expected[static_cast<size_t>(y)].size()); ++x) {
      int64_t want = colour_of(expected[static_cast<size_t>(y)][static_cast<size_t>(x)]);
      bool outside = x >= actual.width || y >= actual.height;
      if (want < 0 || (!outside && actual.at(x, y) == static_cast<uint32_t>(want))) continue;
      win16::backend::Image image{actual.width, actual.height, actual.rgb};
      auto written = win16::backend::write_png(png_path, image);
      char what[160];
      std::snprintf(what, sizeof what, "first wrong pixel at %d,%d: 0x%06X where 0x%06X belongs; actual image: %s", x,
                    y, outside ? 0u : actual.at(x, y), static_cast<unsigned>(want),
                    written ? png_path.c_str() : written.error().c_str());
      return ::testing::AssertionFailure() << what;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace test
