#include <algorithm>
#include <cstring>

#include "player/format/oa_format.h"

namespace oa {

namespace {

// A file held whole in memory.
class MemorySource : public Source {
 public:
  explicit MemorySource(std::span<const uint8_t> data) : data_(data) {}
  size_t size() const override { return data_.size(); }
  const uint8_t *take(size_t at, size_t n) override {
    return at <= data_.size() && n <= data_.size() - at ? data_.data() + at : nullptr;
  }

 private:
  std::span<const uint8_t> data_;
};

// Reads forward through part of a source; every read says whether the
// bytes were there.
class Cursor {
 public:
  Cursor(Source &data, size_t at, size_t end) : data_(data), at_(at), end_(end) {}
  size_t at() const { return at_; }
  size_t left() const { return end_ - at_; }
  bool take(size_t n, const uint8_t **out) {
    if (n > left()) return false;
    *out = data_.take(at_, n);
    if (!*out) return false;
    at_ += n;
    return true;
  }
  // Passes over n bytes without reading them.
  bool skip(size_t n) {
    if (n > left()) return false;
    at_ += n;
    return true;
  }
  bool u8(uint8_t &v) {
    const uint8_t *p;
    if (!take(1, &p)) return false;
    v = *p;
    return true;
  }
  bool u16(uint16_t &v) {
    const uint8_t *p;
    if (!take(2, &p)) return false;
    v = read16(p);
    return true;
  }
  bool u32(uint32_t &v) {
    const uint8_t *p;
    if (!take(4, &p)) return false;
    v = read32(p);
    return true;
  }

 private:
  Source &data_;
  size_t at_;
  size_t end_;
};

Parsed fail(std::string message, size_t offset) {
  Parsed p;
  p.error = std::move(message);
  p.error_offset = offset;
  return p;
}

// One operation's pixel count: in the tag, or 64 plus the 16 bits after it.
inline bool op_count(const uint8_t *&p, const uint8_t *end, uint8_t tag, int &count) {
  int low = tag & 0x3F;
  if (low < kShortCount) {
    count = low + 1;
    return true;
  }
  if (end - p < 2) return false;
  count = 64 + read16(p);
  p += 2;
  return true;
}

// The checks of apply_picture without its writes: a picture's operations
// fit its frame of `total` pixels and its bytes.
bool check_picture(std::span<const uint8_t> ops, size_t total) {
  const uint8_t *p = ops.data();
  const uint8_t *end = p + ops.size();
  size_t pos = 0;
  while (p < end) {
    const uint8_t tag = *p++;
    int count;
    if (tag < kOpRun) {
      count = tag + 1;
      if (end - p < count) return false;
      p += count;
    } else {
      if (!op_count(p, end, tag, count)) return false;
      if (tag < kOpSkip) {
        if (p == end) return false;
        ++p;
      }
    }
    if (total - pos < static_cast<size_t>(count)) return false;
    pos += count;
  }
  return true;
}

}  // namespace

namespace {

// The widest store the decoder makes past a run or literal of a key frame.
constexpr size_t kOvershoot = 32;

// A key frame: every operation writes (a skip leaves index 0), and what
// the operations do not reach is 0, so that a short run or literal may be
// written as a whole 16 or 32 bytes, past its end: the next operation or
// the zeros after the last one write over the excess. Runs and literals
// are mostly a few pixels long; stores of a fixed size spare the loops
// whose lengths the processor cannot guess.
bool apply_key(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t total) {
  size_t pos = 0;
  while (p < end) {
    const uint8_t tag = *p++;
    int count;
    if (tag >= kOpRun) [[likely]] {
      if (!op_count(p, end, tag, count) || total - pos < static_cast<size_t>(count)) return false;
      uint8_t value = 0;
      if (tag < kOpSkip) [[likely]] {
        if (p == end) return false;
        value = *p++;
      }
      if (count <= 32 && total - pos >= kOvershoot) [[likely]] {
        const uint64_t eight = value * uint64_t{0x0101010101010101};
        std::memcpy(out + pos, &eight, 8);
        std::memcpy(out + pos + 8, &eight, 8);
        std::memcpy(out + pos + 16, &eight, 8);
        std::memcpy(out + pos + 24, &eight, 8);
      } else {
        std::memset(out + pos, value, static_cast<size_t>(count));
      }
      pos += count;
      continue;
    }
    count = tag + 1;
    if (end - p < count || total - pos < static_cast<size_t>(count)) return false;
    if (count <= 16 && end - p >= 16 && total - pos >= kOvershoot) {
      std::memcpy(out + pos, p, 16);
    } else {
      std::memcpy(out + pos, p, static_cast<size_t>(count));
    }
    p += count;
    pos += count;
  }
  std::memset(out + pos, 0, total - pos);
  return true;
}

// What a picture wrote: the span of positions, the columns, and a mark on
// each row.
struct Written {
  size_t lowest, highest;
  std::span<uint8_t> rows;
  size_t width;
  size_t left, right;
  void add(size_t from, size_t to) {
    lowest = std::min(lowest, from);
    highest = std::max(highest, to);
    if (width == 0) return;
    const size_t first_row = from / width, last_row = (to - 1) / width;
    if (first_row == last_row) {
      left = std::min(left, from - first_row * width);
      right = std::max(right, to - first_row * width);
    } else {
      left = 0;
      right = width;
    }
    const size_t end = std::min(last_row + 1, rows.size());
    for (size_t r = first_row; r < end; ++r) rows[r] = 1;
  }
};

// A delta frame: skipped pixels keep what they were, so every write is
// exact. What lies between two skips is written as one.
bool apply_delta(const uint8_t *p, const uint8_t *end, uint8_t *out, size_t total, Written &written) {
  constexpr size_t kNone = ~size_t{0};
  size_t pos = 0;
  size_t writing_from = kNone;  // where the writes since the last skip began
  while (p < end) {
    const uint8_t tag = *p++;
    int count;
    if (tag < kOpRun) {
      count = tag + 1;
      if (end - p < count || total - pos < static_cast<size_t>(count)) return false;
      if (writing_from == kNone) writing_from = pos;
      if (count < 16) {
        for (int k = 0; k < count; ++k) out[pos + k] = p[k];
      } else {
        std::memcpy(out + pos, p, static_cast<size_t>(count));
      }
      p += count;
      pos += count;
      continue;
    }
    if (!op_count(p, end, tag, count) || total - pos < static_cast<size_t>(count)) return false;
    if (tag < kOpSkip) {
      if (p == end) return false;
      if (writing_from == kNone) writing_from = pos;
      const uint8_t value = *p++;
      // Most runs are short: a loop beats a call.
      if (count < 16) {
        for (int k = 0; k < count; ++k) out[pos + k] = value;
      } else {
        std::memset(out + pos, value, static_cast<size_t>(count));
      }
    } else if (writing_from != kNone) {
      written.add(writing_from, pos);
      writing_from = kNone;
    }
    pos += count;
  }
  if (writing_from != kNone && writing_from < pos) written.add(writing_from, pos);
  return true;
}

}  // namespace

bool apply_picture(std::span<const uint8_t> ops, FrameKind kind, int width, std::span<uint8_t> pixels, Rows *changed,
                   std::span<uint8_t> changed_rows) {
  const size_t total = pixels.size();
  const uint8_t *p = ops.data();
  const uint8_t *end = p + ops.size();
  const size_t columns = width > 0 ? static_cast<size_t>(width) : 0;
  Written written{total, 0, changed_rows, columns, columns, 0};
  if (kind == kKeyFrame) {
    if (!apply_key(p, end, pixels.data(), total)) return false;
    if (total > 0) written.add(0, total);
  } else if (!apply_delta(p, end, pixels.data(), total, written)) {
    return false;
  }
  if (changed) {
    if (written.lowest >= written.highest || width <= 0) {
      *changed = {};
    } else {
      *changed = {static_cast<int>(written.lowest / width), static_cast<int>((written.highest + width - 1) / width),
                  static_cast<int>(written.left), static_cast<int>(written.right)};
    }
  }
  return true;
}

void apply_palette(std::span<const uint8_t> file, const Frame &frame, Palette &palette) {
  apply_palette(file.data() + frame.palette_offset, frame, palette);
}

void apply_palette(const uint8_t *p, const Frame &frame, Palette &palette) {
  for (int i = 0; i < frame.palette_count; ++i, p += 3) palette[frame.palette_first + i] = {p[0], p[1], p[2]};
}

Parsed parse(std::span<const uint8_t> file) {
  MemorySource source(file);
  return parse(source);
}

Parsed parse(Source &file) {
  if (file.size() > kMaxFileBytes) return fail("the file is larger than 256 MB", 0);
  Cursor c(file, 0, file.size());
  const uint8_t *magic;
  if (!c.take(4, &magic) || std::memcmp(magic, kMagic, 4) != 0) return fail("not an .oa file (no OANM magic)", 0);
  Animation a;
  Header &h = a.header;
  uint16_t header_bytes;
  uint8_t reserved8;
  if (!c.u16(h.version) || !c.u16(header_bytes) || !c.u16(h.width) || !c.u16(h.height) || !c.u16(h.rate_num) ||
      !c.u16(h.rate_den) || !c.u32(h.frame_count) || !c.u32(h.sound.rate) || !c.u8(h.sound.channels) ||
      !c.u8(h.sound.bits) || !c.u8(reserved8) || !c.u8(reserved8) || !c.u32(h.sound_bytes))
    return fail("the header is cut short", c.at());
  if (h.version != kVersion) return fail("version " + std::to_string(h.version) + " is not known (only 1)", 4);
  if (header_bytes < kHeaderBytes || header_bytes > file.size())
    return fail("the header size " + std::to_string(header_bytes) + " is wrong", 6);
  if (h.width == 0 || h.height == 0 || h.width > kMaxWidth || h.height > kMaxHeight)
    return fail("the size " + std::to_string(h.width) + "x" + std::to_string(h.height) + " is outside 1x1 to 1920x1080",
                8);
  if (h.rate_num == 0 || h.rate_den == 0) return fail("the frame rate is zero", 12);
  if (h.frame_count == 0 || h.frame_count > kMaxFrames)
    return fail("the frame count " + std::to_string(h.frame_count) + " is outside 1 to 100000", 16);
  if (h.sound.rate != 0) {
    if (h.sound.rate < kMinSoundRate || h.sound.rate > kMaxSoundRate)
      return fail("the sound rate " + std::to_string(h.sound.rate) + " is outside 8000 to 48000", 20);
    if ((h.sound.channels != 1 && h.sound.channels != 2) || (h.sound.bits != 8 && h.sound.bits != 16))
      return fail("the sound is not 8- or 16-bit mono or stereo", 24);
    if (h.sound_bytes > kMaxSoundBytes) return fail("the sound track is larger than 64 MB", 26);
  } else if (h.sound_bytes != 0 || h.sound.channels != 0 || h.sound.bits != 0) {
    return fail("sound fields are set without a sound rate", 20);
  }
  const size_t pixels = size_t{h.width} * h.height;
  size_t at = header_bytes;
  uint64_t sound_total = 0;
  a.frames.reserve(std::min<size_t>(h.frame_count, file.size() / kFrameHeaderBytes + 1));
  for (uint32_t i = 0; i < h.frame_count; ++i) {
    const std::string which = "frame " + std::to_string(i) + ": ";
    Cursor r(file, at, file.size());
    uint32_t record;
    if (!r.u32(record)) return fail(which + "the file ends before it", at);
    if (record < kFrameHeaderBytes - 4 || record > r.left())
      return fail(which + "its size " + std::to_string(record) + " runs past the end of the file", at);
    Frame f;
    f.offset = at;
    Cursor fr(file, r.at(), r.at() + record);
    uint8_t kind, flags;
    if (!fr.u8(kind) || !fr.u8(flags) || !fr.u16(f.duration_ms)) return fail(which + "the file ends before it", at);
    if (kind != kKeyFrame && kind != kDeltaFrame)
      return fail(which + "its kind " + std::to_string(kind) + " is not known", at + 4);
    if (i == 0 && kind != kKeyFrame) return fail(which + "the first frame is not a key frame", at + 4);
    if (flags & ~(kHasPalette | kHasSound)) return fail(which + "unknown flags are set", at + 5);
    if (f.duration_ms == 0) return fail(which + "its duration is zero", at + 6);
    f.kind = static_cast<FrameKind>(kind);
    if (flags & kHasPalette) {
      uint8_t first;
      uint16_t count;
      size_t where = fr.at();
      if (!fr.u8(first) || !fr.u16(count)) return fail(which + "its palette is cut short", where);
      if (count == 0 || first + count > 256)
        return fail(which + "its palette change of " + std::to_string(count) + " entries from " +
                        std::to_string(first) + " passes entry 255",
                    where);
      f.palette_offset = fr.at();
      if (!fr.skip(size_t{count} * 3)) return fail(which + "its palette is cut short", where);
      f.palette_first = first;
      f.palette_count = count;
    }
    if (flags & kHasSound) {
      size_t where = fr.at();
      if (h.sound.rate == 0) return fail(which + "it has sound but the file has no sound track", where);
      uint32_t bytes;
      if (!fr.u32(bytes)) return fail(which + "its sound is cut short", where);
      f.sound_offset = fr.at();
      if (!fr.skip(bytes)) return fail(which + "its sound is cut short", where);
      if (bytes % h.sound.frame_bytes() != 0) return fail(which + "its sound is not whole samples", where);
      f.sound_bytes = bytes;
      sound_total += bytes;
      if (sound_total > h.sound_bytes) return fail(which + "the sound is more than the header says", where);
    }
    f.picture_offset = fr.at();
    f.picture_bytes = fr.left();
    const uint8_t *picture = nullptr;
    if (f.picture_bytes > max_picture_bytes(pixels) || !fr.take(f.picture_bytes, &picture) ||
        !check_picture({picture, f.picture_bytes}, pixels))
      return fail(which + "its picture runs past the frame or is cut short", f.picture_offset);
    f.start_ms = a.duration_ms;
    a.duration_ms += f.duration_ms;
    a.frames.push_back(f);
    at = r.at() + record;
  }
  if (sound_total != h.sound_bytes) return fail("the sound is less than the header says", at);
  a.header = h;
  Parsed done;
  done.animation = std::move(a);
  return done;
}

}  // namespace oa
