#include "support/gdi_test.h"

#include <sstream>

#include "backend/headless/png_writer.h"

namespace test {

void GdiTest::SetUp() {
  HeadlessSystemTest::SetUp();
  clear(kWhite);
}

HDC GdiTest::make_dc() { return make_dc({0, 0}, fb.bounds()); }

HDC GdiTest::make_dc(win16::Point origin, win16::Rect clip) {
  win16::DcTarget target;
  target.framebuffer = &fb;
  target.origin = origin;
  target.clip = clip;
  HDC hdc = gdi().create_dc(target);
  EXPECT_NE(hdc, 0);
  return hdc;
}

std::string GdiTest::save_png(const std::string &name) {
  win16::backend::Image image;
  image.width = fb.width();
  image.height = fb.height();
  image.pixels.assign(fb.data(), fb.data() + static_cast<size_t>(fb.width()) * fb.height());
  std::string path = temp_dir() + "/" + name + ".png";
  auto written = win16::backend::write_png(path, image);
  return written ? path : "(not saved: " + written.error() + ")";
}

::testing::AssertionResult GdiTest::matches(win16::Point at, const std::vector<std::string> &picture,
                                            const std::map<char, uint32_t> &legend) {
  for (size_t row = 0; row < picture.size(); ++row) {
    for (size_t col = 0; col < picture[row].size(); ++col) {
      auto want = legend.find(picture[row][col]);
      if (want == legend.end()) continue;
      int x = at.x + static_cast<int>(col), y = at.y + static_cast<int>(row);
      uint32_t got = fb.at(x, y);
      if (got == want->second) continue;
      std::ostringstream why;
      why << std::hex << "pixel (" << std::dec << x << "," << y << ") [picture row " << row << ", column " << col
          << " '" << picture[row][col] << "'] is 0x" << std::hex << got << ", expected 0x" << want->second
          << "; image saved as " << save_png(::testing::UnitTest::GetInstance()->current_test_info()->name());
      return ::testing::AssertionFailure() << why.str();
    }
  }
  return ::testing::AssertionSuccess();
}

win16::Rect GdiTest::ink_bounds(uint32_t background, win16::Rect area) {
  win16::Rect found;
  area = area.intersect(fb.bounds());
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (fb.at(x, y) != background) found = found.unite({x, y, x + 1, y + 1});
  return found;
}

win16::Rect GdiTest::color_bounds(uint32_t color, win16::Rect area) {
  win16::Rect found;
  area = area.intersect(fb.bounds());
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (fb.at(x, y) == color) found = found.unite({x, y, x + 1, y + 1});
  return found;
}

const std::map<char, uint32_t> &standard_legend() {
  static const std::map<char, uint32_t> legend{
      {'K', kBlack}, {'W', kWhite}, {'.', kWhite}, {'G', kGrey}, {'D', kDarkGrey}, {'N', kNavy},
  };
  return legend;
}

}  // namespace test
