#include <gtest/gtest.h>

#include <vector>

#include "support/gdi_test.h"
#include "win16.h"

namespace {

using test::GdiTest;

// A logical palette of n entries, entry i red i, green 255 - i, blue 7.
struct LogPalette {
  WORD version = 0x300;
  WORD count = 0;
  PALETTEENTRY entries[256]{};
  explicit LogPalette(int n, BYTE flags = 0) : count(static_cast<WORD>(n)) {
    for (int i = 0; i < n; ++i) entries[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, flags};
  }
  const LOGPALETTE *get() const { return reinterpret_cast<const LOGPALETTE *>(this); }
};

uint32_t entry_color(int i) { return (uint32_t(i) << 16) | (uint32_t(255 - i) << 8) | 7; }

// An 8-bit top-down image of one row whose colour table is indices.
struct IndexedDib {
  BITMAPINFOHEADER header{};
  uint16_t indices[256]{};
  std::vector<uint8_t> bits;
  IndexedDib(std::vector<uint8_t> pixels, std::vector<uint16_t> table) : bits(std::move(pixels)) {
    header.biSize = sizeof header;
    header.biWidth = static_cast<LONG>(bits.size());
    header.biHeight = -1;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biClrUsed = static_cast<DWORD>(table.size());
    for (size_t i = 0; i < table.size(); ++i) indices[i] = table[i];
    bits.resize((bits.size() + 3) / 4 * 4);
  }
  const BITMAPINFO *info() const { return reinterpret_cast<const BITMAPINFO *>(&header); }
};

TEST_F(GdiTest, APaletteIsMadeReadAndChangedWithinItsEntries) {
  LogPalette lp(16);
  HPALETTE pal = CreatePalette(lp.get());
  ASSERT_NE(pal, 0);
  PALETTEENTRY got[20]{};
  EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 16) << "no buffer: the size";
  EXPECT_EQ(GetPaletteEntries(pal, 14, 5, got), 2) << "cut at the end";
  EXPECT_EQ(got[1].peRed, 15);
  EXPECT_EQ(GetPaletteEntries(pal, 16, 1, got), 0) << "past the end";
  PALETTEENTRY blue{0, 0, 255, 0};
  EXPECT_EQ(SetPaletteEntries(pal, 3, 1, &blue), 1);
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0, 0, 250)), 3);
  EXPECT_TRUE(ResizePalette(pal, 20));
  EXPECT_EQ(GetPaletteEntries(pal, 19, 1, got), 1);
  EXPECT_EQ(got[0].peRed | got[0].peGreen | got[0].peBlue, 0) << "a grown palette's new entries are black";
  EXPECT_TRUE(DeleteObject(pal));
  EXPECT_EQ(GetPaletteEntries(pal, 0, 1, got), 0);
}

TEST_F(GdiTest, PalettesThatCannotBeAreRefused) {
  struct Case {
    const char *name;
    WORD version;
    int count;
  } cases[] = {{"wrong version", 0x200, 4}, {"no entries", 0x300, 0}, {"more than a segment holds", 0x300, 4097}};
  std::vector<uint8_t> room(sizeof(LOGPALETTE) + 4097 * sizeof(PALETTEENTRY));
  for (const Case &c : cases) {
    auto *lp = reinterpret_cast<LOGPALETTE *>(room.data());
    lp->palVersion = c.version;
    lp->palNumEntries = static_cast<WORD>(c.count);
    EXPECT_EQ(CreatePalette(lp), 0) << c.name;
  }
  EXPECT_EQ(CreatePalette(nullptr), 0);
  HPALETTE stock = GetStockObject(DEFAULT_PALETTE);
  EXPECT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 20);
  PALETTEENTRY white{255, 255, 255, 0};
  EXPECT_EQ(SetPaletteEntries(stock, 0, 1, &white), 0) << "the default palette stays";
  EXPECT_EQ(SelectObject(make_dc(), stock), 0) << "palettes go in by SelectPalette only";
}

TEST_F(GdiTest, PalColorsIndexTheSelectedPaletteAsItIsAtEachDraw) {
  HDC hdc = make_dc();
  LogPalette lp(8);
  HPALETTE pal = CreatePalette(lp.get());
  EXPECT_EQ(SelectPalette(hdc, pal, FALSE), GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(RealizePalette(hdc), 8);
  // Pixel values 0..2 name table slots, which name palette entries 5, 1 and 99 (past the end: entry 0).
  IndexedDib dib({0, 1, 2}, {5, 1, 99});
  ASSERT_EQ(SetDIBitsToDevice(hdc, 0, 0, 3, 1, 0, 0, 0, 1, dib.bits.data(), dib.info(), DIB_PAL_COLORS), 1);
  EXPECT_EQ(fb.at(0, 0), entry_color(5));
  EXPECT_EQ(fb.at(1, 0), entry_color(1));
  EXPECT_EQ(fb.at(2, 0), entry_color(0));
  // A changed entry shows in the next draw only.
  PALETTEENTRY red{255, 0, 0, 0};
  SetPaletteEntries(pal, 5, 1, &red);
  EXPECT_EQ(fb.at(0, 0), entry_color(5)) << "what was drawn stays";
  StretchDIBits(hdc, 0, 1, 6, 2, 0, 0, 3, 1, dib.bits.data(), dib.info(), DIB_PAL_COLORS, SRCCOPY);
  EXPECT_EQ(fb.at(0, 1), 0xFF0000u);
  EXPECT_EQ(fb.at(1, 2), 0xFF0000u);
  EXPECT_EQ(fb.at(3, 2), entry_color(1));
  // Without a selected palette the indices name the default palette's colours.
  HDC plain = make_dc();
  IndexedDib stock_dib({0}, {19});
  SetDIBitsToDevice(plain, 10, 10, 1, 1, 0, 0, 0, 1, stock_dib.bits.data(), stock_dib.info(), DIB_PAL_COLORS);
  EXPECT_EQ(fb.at(10, 10), test::kWhite);
  EXPECT_EQ(RealizePalette(plain), 0);
}

TEST_F(GdiTest, AnimatePaletteChangesOnlyReservedEntries) {
  LogPalette lp(4, PC_RESERVED);
  lp.entries[2].peFlags = 0;
  HPALETTE pal = CreatePalette(lp.get());
  PALETTEENTRY grey[4] = {{9, 9, 9, 0}, {9, 9, 9, 0}, {9, 9, 9, 0}, {9, 9, 9, 0}};
  AnimatePalette(pal, 1, 4, grey);
  PALETTEENTRY got[4];
  GetPaletteEntries(pal, 0, 4, got);
  EXPECT_EQ(got[0].peRed, 0) << "before iStart";
  EXPECT_EQ(got[1].peRed, 9);
  EXPECT_EQ(got[1].peFlags, PC_RESERVED) << "flags stay";
  EXPECT_EQ(got[2].peRed, 2) << "not reserved";
  EXPECT_EQ(got[3].peRed, 9);
}

TEST_F(GdiTest, ADeletedSelectedPaletteFallsBackToTheDefault) {
  HDC hdc = make_dc();
  LogPalette lp(4);
  HPALETTE pal = CreatePalette(lp.get());
  SelectPalette(hdc, pal, FALSE);
  DeleteObject(pal);
  IndexedDib dib({0}, {19});
  SetDIBitsToDevice(hdc, 0, 0, 1, 1, 0, 0, 0, 1, dib.bits.data(), dib.info(), DIB_PAL_COLORS);
  EXPECT_EQ(fb.at(0, 0), test::kWhite);
  EXPECT_EQ(SelectPalette(hdc, GetStockObject(DEFAULT_PALETTE), FALSE), GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(SelectPalette(hdc, 0x7777, FALSE), 0);
}

}  // namespace
