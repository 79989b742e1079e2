#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "support/gdi_test.h"
#include "win16.h"

namespace {

using test::GdiTest;
using win16::Rect;

// A BITMAPINFO with room for a whole palette.
struct Dib {
  BITMAPINFOHEADER header{};
  RGBQUAD colors[256]{};
  std::vector<uint8_t> bits;

  const BITMAPINFO *info() const { return reinterpret_cast<const BITMAPINFO *>(&header); }
};

// Palette entries 'A'.. map to distinct colours, so pictures can name them.
uint32_t index_color(int i) { return 0x010000u * (i * 16 % 256) + 0x000100u * (255 - i) + 0x40u; }

// An 8-bit image from rows of palette letters ('A' is index 0), given top
// row first; stored bottom-up unless top_down.
Dib eight_bit(const std::vector<std::string> &rows, bool top_down) {
  Dib dib;
  int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
  dib.header.biSize = sizeof(BITMAPINFOHEADER);
  dib.header.biWidth = width;
  dib.header.biHeight = top_down ? -height : height;
  dib.header.biPlanes = 1;
  dib.header.biBitCount = 8;
  dib.header.biCompression = BI_RGB;
  for (int i = 0; i < 256; ++i) {
    uint32_t c = index_color(i);
    dib.colors[i] = {static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
  }
  int stride = (width + 3) / 4 * 4;
  dib.bits.assign(static_cast<size_t>(stride) * height, 0xEE);  // padding bytes are never drawn
  for (int y = 0; y < height; ++y) {
    int stored = top_down ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) dib.bits[static_cast<size_t>(stored) * stride + x] = rows[y][x] - 'A';
  }
  return dib;
}

std::map<char, uint32_t> palette_legend() {
  std::map<char, uint32_t> legend{{'.', test::kWhite}};
  for (int i = 0; i < 8; ++i) legend['A' + i] = index_color(i);
  return legend;
}

const std::vector<std::string> kImage = {"ABCDE", "BCDEA", "CDEAB"};

TEST_F(GdiTest, BottomUpAndTopDownImagesLandTheSameWayUp) {
  for (bool top_down : {false, true}) {
    clear(test::kWhite);
    Dib dib = eight_bit(kImage, top_down);
    HDC hdc = make_dc();
    EXPECT_EQ(SetDIBitsToDevice(hdc, 2, 1, 5, 3, 0, 0, 0, 3, dib.bits.data(), dib.info(), DIB_RGB_COLORS), 3)
        << (top_down ? "top-down" : "bottom-up");
    EXPECT_TRUE(matches({0, 0}, {"........", "..ABCDE.", "..BCDEA.", "..CDEAB.", "........"}, palette_legend()))
        << (top_down ? "top-down" : "bottom-up");
  }
}

TEST_F(GdiTest, EveryPaletteIndexMapsToItsEntry) {
  std::vector<std::string> row(1, std::string(256, 'A'));
  Dib dib = eight_bit(row, false);
  for (int i = 0; i < 256; ++i) dib.bits[i] = static_cast<uint8_t>(i);
  fb.resize(256, 1, test::kWhite);
  HDC hdc = make_dc();
  SetDIBitsToDevice(hdc, 0, 0, 256, 1, 0, 0, 0, 1, dib.bits.data(), dib.info(), DIB_RGB_COLORS);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(fb.at(i, 0), index_color(i)) << "index " << i;
}

TEST_F(GdiTest, APartOfTheImageFromItsLowerLeftCorner) {
  // XSrc, YSrc count from the lower left of a bottom-up image.
  Dib dib = eight_bit(kImage, false);
  HDC hdc = make_dc();
  SetDIBitsToDevice(hdc, 0, 0, 3, 2, 1, 0, 0, 3, dib.bits.data(), dib.info(), DIB_RGB_COLORS);
  EXPECT_TRUE(matches({0, 0}, {"CDE.", "DEA.", "...."}, palette_legend()));
}

TEST_F(GdiTest, ABandOfScanLinesDrawsOnlyItsRows) {
  Dib dib = eight_bit(kImage, false);
  HDC hdc = make_dc();
  // Scan 1 alone: the middle row, its bits at the start of the buffer.
  const uint8_t *scan1 = dib.bits.data() + 8;
  EXPECT_EQ(SetDIBitsToDevice(hdc, 0, 0, 5, 3, 0, 0, 1, 1, scan1, dib.info(), DIB_RGB_COLORS), 1);
  EXPECT_TRUE(matches({0, 0}, {"......", "BCDEA.", "......"}, palette_legend()));
}

TEST_F(GdiTest, BlitsAreClippedAtEveryEdge) {
  struct Case {
    int x, y;
    Rect clip;
    std::vector<std::string> picture;  // the 6 by 5 corner of the framebuffer
  } cases[] = {
      {-2, -1, {0, 0, 160, 120}, {"DEA...", "EAB...", "......", "......", "......"}},
      {1, 1, {2, 2, 5, 3}, {"......", "......", "..CDE.", "......", "......"}},
      {3, 2, {0, 0, 6, 4}, {"......", "......", "...ABC", "...BCD", "......"}},
  };
  for (const Case &c : cases) {
    clear(test::kWhite);
    Dib dib = eight_bit(kImage, false);
    HDC hdc = make_dc({0, 0}, c.clip);
    SetDIBitsToDevice(hdc, c.x, c.y, 5, 3, 0, 0, 0, 3, dib.bits.data(), dib.info(), DIB_RGB_COLORS);
    EXPECT_TRUE(matches({0, 0}, c.picture, palette_legend())) << "at " << c.x << "," << c.y;
    gdi().release_dc(hdc);
  }
  // Wholly off the framebuffer, and asked for more than the image holds.
  Dib dib = eight_bit(kImage, false);
  HDC hdc = make_dc();
  clear(test::kWhite);
  SetDIBitsToDevice(hdc, 500, -300, 5, 3, 0, 0, 0, 3, dib.bits.data(), dib.info(), DIB_RGB_COLORS);
  SetDIBitsToDevice(hdc, 0, 0, 50, 50, -3, -3, 0, 3, dib.bits.data(), dib.info(), DIB_RGB_COLORS);
  // Only where the image has pixels: columns 3 to 7, and its three rows
  // at the bottom of the 50 asked for, less the three below it.
  EXPECT_EQ(ink_bounds(test::kWhite), (Rect{3, 44, 8, 47}));
  EXPECT_TRUE(matches({3, 44}, {"ABCDE", "BCDEA", "CDEAB"}, palette_legend()));
}

TEST_F(GdiTest, TwentyFourBitRowsWithPadding) {
  Dib dib;
  dib.header.biSize = sizeof(BITMAPINFOHEADER);
  dib.header.biWidth = 3;
  dib.header.biHeight = 2;
  dib.header.biBitCount = 24;
  // Bottom row first; each row is 9 bytes padded to 12. Pixels are B, G, R.
  dib.bits = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0xAA, 0xAA, 0xAA,
              0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0xAA, 0xAA, 0xAA};
  HDC hdc = make_dc();
  EXPECT_EQ(SetDIBitsToDevice(hdc, 0, 0, 3, 2, 0, 0, 0, 2, dib.bits.data(), dib.info(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(fb.at(0, 0), 0x131211u);
  EXPECT_EQ(fb.at(2, 0), 0x191817u);
  EXPECT_EQ(fb.at(0, 1), 0x030201u);
  EXPECT_EQ(fb.at(2, 1), 0x090807u);
  EXPECT_EQ(fb.at(3, 0), test::kWhite);
}

TEST_F(GdiTest, StretchDoublesEachPixel) {
  Dib dib = eight_bit({"AB", "CD"}, false);
  HDC hdc = make_dc();
  EXPECT_EQ(StretchDIBits(hdc, 1, 1, 4, 4, 0, 0, 2, 2, dib.bits.data(), dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_TRUE(matches({0, 0}, {"......", ".AABB.", ".AABB.", ".CCDD.", ".CCDD.", "......"}, palette_legend()));
  // A negative width mirrors; one to one is the plain blit.
  clear(test::kWhite);
  StretchDIBits(hdc, 4, 0, -4, 2, 0, 0, 2, 2, dib.bits.data(), dib.info(), DIB_RGB_COLORS, SRCCOPY);
  StretchDIBits(hdc, 0, 3, 2, 2, 0, 0, 2, 2, dib.bits.data(), dib.info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_TRUE(matches({0, 0}, {"BBAA.", "DDCC.", ".....", "AB...", "CD...", "....."}, palette_legend()));
}

TEST_F(GdiTest, StretchShrinksAndTakesPartOfTheTopDownImage) {
  Dib dib = eight_bit({"ABCD", "BCDA", "CDAB", "DABC"}, true);
  HDC hdc = make_dc();
  StretchDIBits(hdc, 0, 0, 2, 2, 0, 0, 4, 4, dib.bits.data(), dib.info(), DIB_RGB_COLORS, SRCCOPY);
  // The source rectangle of a top-down image counts from its top.
  StretchDIBits(hdc, 3, 0, 2, 1, 2, 1, 2, 1, dib.bits.data(), dib.info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_TRUE(matches({0, 0}, {"CA.DA.", "AC....", "......"}, palette_legend()));
}

TEST_F(GdiTest, WholeNumberStretchRepeatsEachRowAndRespectsClipAndImageEdges) {
  Dib dib = eight_bit({"ABC", "DEF"}, false);
  // Clipped to a band, and a source rectangle that reaches past the
  // image's right edge: only pixels the image has are drawn.
  HDC hdc = make_dc({0, 0}, Rect{0, 1, 160, 6});
  EXPECT_EQ(StretchDIBits(hdc, 0, 0, 8, 6, 1, 0, 4, 2, dib.bits.data(), dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_TRUE(matches({0, 0},
                      {".........", "BBCC.....", "BBCC.....", "EEFF.....", "EEFF.....", "EEFF.....", "........."},
                      palette_legend()));
}

TEST_F(GdiTest, ThreeTimesAndANonWholeStretchAgreeWithThePixelCentres) {
  Dib dib = eight_bit({"AB", "CD"}, true);
  HDC hdc = make_dc();
  StretchDIBits(hdc, 0, 0, 6, 6, 0, 0, 2, 2, dib.bits.data(), dib.info(), DIB_RGB_COLORS, SRCCOPY);
  StretchDIBits(hdc, 0, 7, 5, 3, 0, 0, 2, 2, dib.bits.data(), dib.info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_TRUE(matches({0, 0},
                      {"AAABBB.", "AAABBB.", "AAABBB.", "CCCDDD.", "CCCDDD.", "CCCDDD.", ".......", "AABBB..",
                       "CCDDD..", "CCDDD..", "......."},
                      palette_legend()));
}

// The same letters as 4-bit pixels, two to a byte, the left one high.
Dib four_bit(const std::vector<std::string> &rows, bool top_down) {
  Dib dib = eight_bit(rows, top_down);
  const int width = dib.header.biWidth, height = static_cast<int>(rows.size());
  const int stride8 = (width + 3) / 4 * 4, stride4 = ((width + 1) / 2 + 3) / 4 * 4;
  std::vector<uint8_t> packed(static_cast<size_t>(stride4) * height, 0xEE);
  for (int s = 0; s < height; ++s) {
    for (int x = 0; x < (width + 1) / 2; ++x) {
      const uint8_t high = dib.bits[static_cast<size_t>(s) * stride8 + 2 * x];
      const uint8_t low = 2 * x + 1 < width ? dib.bits[static_cast<size_t>(s) * stride8 + 2 * x + 1] : 0;
      packed[static_cast<size_t>(s) * stride4 + x] = static_cast<uint8_t>(high << 4 | low);
    }
  }
  dib.bits = std::move(packed);
  dib.header.biBitCount = 4;
  return dib;
}

// What StretchDIBits draws, one destination pixel at a time: the source
// pixel under its centre, on either axis mirrored when the two sizes
// differ in sign, where the image has one and the clip lets it through.
std::vector<uint32_t> stretched_by_hand(const win16::Framebuffer &before, const std::vector<std::string> &image,
                                        bool top_down, win16::Point origin, const Rect &clip, const int (&c)[8]) {
  const auto [x_dest, y_dest, cx_dest, cy_dest, x_src, y_src, cx_src, cy_src] = c;
  const int width = static_cast<int>(image[0].size()), height = static_cast<int>(image.size());
  const int dest_w = std::abs(cx_dest), dest_h = std::abs(cy_dest), src_w = std::abs(cx_src), src_h = std::abs(cy_src);
  const int left = origin.x + (cx_dest > 0 ? x_dest : x_dest + cx_dest);
  const int top = origin.y + (cy_dest > 0 ? y_dest : y_dest + cy_dest);
  const int src_x = cx_src > 0 ? x_src : x_src + cx_src, src_y = cy_src > 0 ? y_src : y_src + cy_src;
  std::vector<uint32_t> out;
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      uint32_t pixel = before.at(x, y);
      const int i = x - left, j = y - top;
      if (clip.contains({x, y}) && i >= 0 && i < dest_w && j >= 0 && j < dest_h) {
        int col = static_cast<int>((2LL * i + 1) * src_w / (2LL * dest_w));
        int off = static_cast<int>((2LL * j + 1) * src_h / (2LL * dest_h));
        if ((cx_dest < 0) != (cx_src < 0)) col = src_w - 1 - col;
        if ((cy_dest < 0) != (cy_src < 0)) off = src_h - 1 - off;
        const int sx = src_x + col;
        const int scan = top_down ? src_y + off : src_y + src_h - 1 - off;
        if (sx >= 0 && sx < width && scan >= 0 && scan < height)
          pixel = index_color(image[top_down ? scan : height - 1 - scan][sx] - 'A');
      }
      out.push_back(pixel);
    }
  }
  return out;
}

TEST_F(GdiTest, StretchesOfEveryKindAgreeWithAPixelByPixelReference) {
  // Odd sizes, every row and column of a different colour.
  const std::vector<std::string> image = {"ABCDEFG", "BCDEFGH", "CDEFGHI", "DEFGHIJ", "EFGHIJK"};
  const Rect all{0, 0, 160, 120};
  struct Case {
    const char *name;
    int depth;
    bool top_down;
    win16::Point origin;
    Rect clip;
    int args[8];  // XDest, YDest, cxDest, cyDest, XSrc, YSrc, cxSrc, cySrc
  };
  const Case cases[] = {
      {"one to one", 8, false, {0, 0}, all, {3, 2, 7, 5, 0, 0, 7, 5}},
      {"twice, the whole image", 8, false, {0, 0}, all, {1, 1, 14, 10, 0, 0, 7, 5}},
      {"three times, top-down", 8, true, {0, 0}, all, {2, 3, 21, 15, 0, 0, 7, 5}},
      {"four times, from an odd corner", 8, false, {0, 0}, all, {5, 0, 12, 8, 1, 2, 3, 2}},
      {"twice across, three times down", 8, false, {0, 0}, all, {0, 0, 14, 15, 0, 0, 7, 5}},
      {"once across, twice down", 8, true, {0, 0}, all, {4, 4, 5, 6, 1, 1, 5, 3}},
      {"four across, once down", 8, false, {0, 0}, all, {4, 4, 20, 3, 2, 1, 5, 3}},
      {"twice, clipped mid-pixel on each side", 8, false, {0, 0}, Rect{3, 2, 12, 9}, {0, 0, 14, 10, 0, 0, 7, 5}},
      {"three times, clipped two into a pixel", 8, true, {0, 0}, Rect{5, 4, 19, 13}, {0, 0, 21, 15, 0, 0, 7, 5}},
      {"three times, clipped inside one pixel", 8, false, {0, 0}, Rect{7, 4, 8, 20}, {0, 0, 21, 15, 0, 0, 7, 5}},
      {"twice, a context with its own origin", 8, false, {9, 7}, Rect{10, 8, 30, 20}, {-2, -1, 14, 10, 0, 0, 7, 5}},
      {"twice, hanging off the framebuffer", 8, false, {0, 0}, all, {-3, -5, 14, 10, 0, 0, 7, 5}},
      {"twice, hanging off the far edges", 8, true, {0, 0}, all, {151, 113, 14, 10, 0, 0, 7, 5}},
      {"twice, the source past the right edge", 8, false, {0, 0}, all, {0, 0, 16, 10, 4, 0, 8, 5}},
      {"three times, the source left of the image", 8, false, {0, 0}, all, {0, 0, 15, 9, -2, 1, 5, 3}},
      {"twice, the source rows past the image", 8, false, {0, 0}, all, {0, 0, 8, 12, 1, 3, 4, 6}},
      {"twice, top-down rows past the image", 8, true, {0, 0}, all, {0, 0, 8, 12, 1, -2, 4, 6}},
      {"the source wholly outside", 8, false, {0, 0}, all, {0, 0, 8, 8, 7, 0, 4, 4}},
      {"twice, mirrored across", 8, false, {0, 0}, all, {14, 0, -14, 10, 0, 0, 7, 5}},
      {"twice, mirrored down by the source", 8, true, {0, 0}, all, {0, 0, 14, 10, 0, 5, 7, -5}},
      {"two and a half times", 8, false, {0, 0}, Rect{1, 1, 15, 11}, {0, 0, 17, 12, 0, 0, 7, 5}},
      {"shrunk", 8, true, {0, 0}, all, {0, 0, 4, 3, 0, 0, 7, 5}},
      {"4-bit, three times, clipped two into a pixel",
       4,
       false,
       {0, 0},
       Rect{2, 1, 20, 14},
       {0, 0, 21, 15, 0, 0, 7, 5}},
      {"4-bit, twice from an odd column", 4, true, {0, 0}, all, {1, 1, 10, 8, 3, 1, 5, 4}},
  };
  for (const Case &c : cases) {
    clear(test::kWhite);
    // A gradient under the drawing, so that a pixel written where none
    // should be shows.
    for (int y = 0; y < fb.height(); ++y)
      for (int x = 0; x < fb.width(); ++x) fb.set(x, y, 0x000100u * x + y);
    const std::vector<uint32_t> expected = stretched_by_hand(fb, image, c.top_down, c.origin, c.clip, c.args);
    const Dib dib = c.depth == 8 ? eight_bit(image, c.top_down) : four_bit(image, c.top_down);
    HDC hdc = make_dc(c.origin, c.clip);
    const auto [xd, yd, cxd, cyd, xs, ys, cxs, cys] = c.args;
    StretchDIBits(hdc, xd, yd, cxd, cyd, xs, ys, cxs, cys, dib.bits.data(), dib.info(), DIB_RGB_COLORS, SRCCOPY);
    gdi().release_dc(hdc);
    int wrong = 0;
    for (int y = 0; y < fb.height(); ++y) {
      for (int x = 0; x < fb.width(); ++x) {
        const uint32_t want = expected[static_cast<size_t>(y) * fb.width() + x];
        if (fb.at(x, y) == want) continue;
        if (wrong++ == 0)
          ADD_FAILURE() << c.name << ": first wrong pixel at " << x << "," << y << ": " << std::hex << fb.at(x, y)
                        << " instead of " << want;
      }
    }
    EXPECT_EQ(wrong, 0) << c.name << ": pixels wrong";
  }
}

TEST_F(GdiTest, ImagesTheBlitCannotReadAreRefused) {
  Dib dib = eight_bit(kImage, false);
  HDC hdc = make_dc();
  auto blit = [&](const Dib &d, UINT usage) {
    return SetDIBitsToDevice(hdc, 0, 0, 5, 3, 0, 0, 0, 3, d.bits.data(), d.info(), usage);
  };
  EXPECT_EQ(blit(dib, 2), 0) << "neither colour table kind";
  Dib compressed = dib;
  compressed.header.biCompression = 1;
  EXPECT_EQ(blit(compressed, DIB_RGB_COLORS), 0) << "run-length compressed";
  Dib odd = dib;
  odd.header.biBitCount = 16;
  EXPECT_EQ(blit(odd, DIB_RGB_COLORS), 0) << "16 bits a pixel";
  Dib small = dib;
  small.header.biSize = 12;
  EXPECT_EQ(blit(small, DIB_RGB_COLORS), 0) << "an old-style header";
  EXPECT_EQ(SetDIBitsToDevice(hdc, 0, 0, 5, 3, 0, 0, 0, 3, nullptr, dib.info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBitsToDevice(hdc, 0, 0, 5, 3, 0, 0, 0, 3, dib.bits.data(), nullptr, DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBitsToDevice(hdc, 0, 0, 5, 3, 0, 0, 5, 3, dib.bits.data(), dib.info(), DIB_RGB_COLORS), 0)
      << "a band past the image";
  EXPECT_EQ(StretchDIBits(hdc, 0, 0, 5, 3, 0, 0, 5, 3, dib.bits.data(), dib.info(), DIB_RGB_COLORS, PATCOPY), 0);
  // Places and sizes past what a 16-bit program could name.
  const int kHuge = std::numeric_limits<int>::min();
  const int stretches[][8] = {
      {0, 0, kHuge, 3, 0, 0, 5, 3},         {0, 0, 10, kHuge, 0, 0, 5, 3},
      {0, 0, 10, 6, 0, 0, kHuge, 3},        {0, 0, 10, 6, 0, 0, 5, kHuge},
      {kHuge, 0, -10, 6, 0, 0, 5, 3},       {0, 0, 10, 6, std::numeric_limits<int>::max(), 0, 5, 3},
      {0, 0, 10, 6, 0, 0, 0x10000, 0x10000}};
  for (const auto &c : stretches)
    EXPECT_EQ(StretchDIBits(hdc, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], dib.bits.data(), dib.info(),
                            DIB_RGB_COLORS, SRCCOPY),
              0)
        << "a stretch of " << c[2] << "x" << c[3] << " from " << c[6] << "x" << c[7] << " at " << c[0] << "," << c[1];
  EXPECT_EQ(ink_bounds(test::kWhite), Rect{});
}

}  // namespace
