// Logical palettes: made, selected into contexts, changed and looked up.
// The display holds true colour, so realizing a palette maps each of its
// entries to exactly its colour and nothing already drawn changes with it.
#include <algorithm>
#include <climits>

#include "gdi/gdi.h"
#include "system.h"

using win16::Palette;
using win16::System;

namespace {
win16::Gdi &gdi() { return System::get().gdi(); }

// Windows 3.1 kept palettes within one 64 KB segment.
constexpr UINT kMaxEntries = 4096;

// The entries from iStart that a call may touch: none past the end.
UINT clamp_count(const Palette &palette, UINT start, UINT count) {
  const size_t size = palette.entries.size();
  if (start >= size) return 0;
  return static_cast<UINT>(std::min<size_t>(count, size - start));
}
}  // namespace

HPALETTE WINAPI CreatePalette(const LOGPALETTE *lplgpl) {
  if (!lplgpl || lplgpl->palVersion != 0x300 || lplgpl->palNumEntries == 0 || lplgpl->palNumEntries > kMaxEntries)
    return 0;
  Palette palette;
  palette.entries.assign(lplgpl->palPalEntry, lplgpl->palPalEntry + lplgpl->palNumEntries);
  return gdi().add(win16::GdiObject{std::move(palette)});
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hpal, BOOL) {
  win16::DeviceContext *dc = gdi().dc(hdc);
  if (!dc || !gdi().palette(hpal)) return 0;
  HPALETTE previous = dc->state().palette ? dc->state().palette : GetStockObject(DEFAULT_PALETTE);
  // A palette deleted while selected leaves a stale handle; name the default then.
  if (!gdi().palette(previous)) previous = GetStockObject(DEFAULT_PALETTE);
  dc->state().palette = hpal;
  return previous;
}

UINT WINAPI RealizePalette(HDC hdc) {
  win16::DeviceContext *dc = gdi().dc(hdc);
  if (!dc) return 0;
  // The default palette's colours are always there; a logical one's
  // entries are all mapped, each to its own colour.
  const Palette *selected = gdi().palette(dc->state().palette);
  if (!selected || dc->state().palette == GetStockObject(DEFAULT_PALETTE)) return 0;
  return static_cast<UINT>(selected->entries.size());
}

UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY *lppe) {
  const Palette *palette = gdi().palette(hpal);
  if (!palette) return 0;
  // No buffer: how many entries the palette has.
  if (!lppe) return static_cast<UINT>(palette->entries.size());
  UINT n = clamp_count(*palette, iStart, cEntries);
  std::copy_n(palette->entries.begin() + iStart, n, lppe);
  return n;
}

UINT WINAPI SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY *lppe) {
  win16::GdiObject *object = gdi().object(hpal);
  Palette *palette = gdi().palette(hpal);
  if (!palette || !lppe || object->stock) return 0;
  UINT n = clamp_count(*palette, iStart, cEntries);
  std::copy_n(lppe, n, palette->entries.begin() + iStart);
  return n;
}

void WINAPI AnimatePalette(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY *lppe) {
  win16::GdiObject *object = gdi().object(hpal);
  Palette *palette = gdi().palette(hpal);
  if (!palette || !lppe || object->stock) return;
  UINT n = clamp_count(*palette, iStart, cEntries);
  for (UINT i = 0; i < n; ++i) {
    PALETTEENTRY &entry = palette->entries[iStart + i];
    if (entry.peFlags & PC_RESERVED)
      entry = PALETTEENTRY{lppe[i].peRed, lppe[i].peGreen, lppe[i].peBlue, entry.peFlags};
  }
}

BOOL WINAPI ResizePalette(HPALETTE hpal, UINT cEntries) {
  win16::GdiObject *object = gdi().object(hpal);
  Palette *palette = gdi().palette(hpal);
  if (!palette || object->stock || cEntries == 0 || cEntries > kMaxEntries) return FALSE;
  // New entries are black, as Windows made them.
  palette->entries.resize(cEntries, PALETTEENTRY{0, 0, 0, 0});
  return TRUE;
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE hpal, COLORREF clrref) {
  const Palette *palette = gdi().palette(hpal);
  if (!palette) return CLR_INVALID & 0xFFFF;
  const int r = clrref & 0xFF, g = (clrref >> 8) & 0xFF, b = (clrref >> 16) & 0xFF;
  UINT best = 0;
  long best_distance = LONG_MAX;
  for (size_t i = 0; i < palette->entries.size(); ++i) {
    const PALETTEENTRY &e = palette->entries[i];
    long dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
    long distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<UINT>(i);
    }
  }
  return best;
}
