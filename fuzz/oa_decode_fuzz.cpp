// The .oa decoder on any bytes: a file either fails its checks or plays
// through, every frame landing inside its pixels, as the player plays it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "player/format/oa_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::span<const uint8_t> file(data, size);
  oa::Parsed parsed = oa::parse(file);
  if (!parsed.animation) return 0;
  const oa::Animation &a = *parsed.animation;
  std::vector<uint8_t> pixels(size_t{a.header.width} * a.header.height);
  std::vector<uint8_t> changed_rows(a.header.height);
  oa::Palette palette{};
  for (const oa::Frame &f : a.frames) {
    if (f.palette_count) oa::apply_palette(file, f, palette);
    oa::Rows rows;
    // A parsed file never fails to decode; if it did, the player would draw garbage.
    if (!oa::apply_picture(file.subspan(f.picture_offset, f.picture_bytes), f.kind, a.header.width, pixels, &rows,
                           changed_rows))
      std::abort();
    if (rows.first < 0 || rows.last > a.header.height || rows.first > rows.last) std::abort();
    if (f.sound_offset + f.sound_bytes > size) std::abort();
  }
  return 0;
}
