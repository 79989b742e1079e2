// A headless system with a framebuffer of the test's own and device
// contexts drawing into it, and checks on the pixels that come out.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/framebuffer.h"
#include "common/geometry.h"
#include "gdi/gdi.h"
#include "support/headless_system.h"

namespace win16 {
inline void PrintTo(const Rect &r, std::ostream *os) {
  *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
}  // namespace win16

namespace test {

// 0x00RRGGBB, as the framebuffer holds them.
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kGrey = 0xC0C0C0;
inline constexpr uint32_t kDarkGrey = 0x808080;
inline constexpr uint32_t kNavy = 0x000080;

class GdiTest : public HeadlessSystemTest {
 protected:
  void SetUp() override;

  win16::Gdi &gdi() { return system().gdi(); }
  // A context over the whole framebuffer, or over part of it with its own origin.
  HDC make_dc();
  HDC make_dc(win16::Point origin, win16::Rect clip);
  void clear(uint32_t color) { fb.fill(fb.bounds(), color); }

  // Saves the framebuffer under the test's temporary folder; returns the path.
  std::string save_png(const std::string &name);

  // Compares the pixels at `at` with a picture, one character a pixel;
  // a character missing from the legend is not checked. On a mismatch,
  // names the first wrong pixel and saves the image.
  ::testing::AssertionResult matches(win16::Point at, const std::vector<std::string> &picture,
                                     const std::map<char, uint32_t> &legend);

  // The smallest rectangle holding every pixel of `area` that differs
  // from `background`; empty when there is none.
  win16::Rect ink_bounds(uint32_t background, win16::Rect area);
  win16::Rect ink_bounds(uint32_t background) { return ink_bounds(background, fb.bounds()); }
  // The smallest rectangle holding every pixel of `area` that is `color`.
  win16::Rect color_bounds(uint32_t color, win16::Rect area);

  win16::Framebuffer fb{160, 120, kWhite};
};

// The legend most pictures use: K black, W and . white, G light grey, D dark
// grey, N navy; a space or ? is not checked.
const std::map<char, uint32_t> &standard_legend();

}  // namespace test
