// The .oa animation format (FORMAT.md beside this folder): reading a whole
// file, every length and count checked before use, and applying a frame's
// picture to the frame's pixels. Knows nothing of the system it plays on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace oa {

inline constexpr uint8_t kMagic[4] = {'O', 'A', 'N', 'M'};
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kHeaderBytes = 32;
inline constexpr size_t kFrameHeaderBytes = 8;

inline constexpr int kMaxWidth = 1920;
inline constexpr int kMaxHeight = 1080;
inline constexpr uint32_t kMaxFrames = 100000;
inline constexpr size_t kMaxFileBytes = size_t{256} << 20;
inline constexpr uint32_t kMaxSoundBytes = uint32_t{64} << 20;
inline constexpr uint32_t kMinSoundRate = 8000;
inline constexpr uint32_t kMaxSoundRate = 48000;

enum FrameKind : uint8_t { kKeyFrame = 0, kDeltaFrame = 1 };
enum FrameFlags : uint8_t { kHasPalette = 0x01, kHasSound = 0x02 };

// The picture's operations: the tag's top two bits say what, the rest how
// many pixels (see FORMAT.md).
inline constexpr uint8_t kOpLiteral = 0x00;  // 0x00-0x7F: 1 to 128 bytes follow
inline constexpr uint8_t kOpRun = 0x80;      // 0x80-0xBF: one byte follows
inline constexpr uint8_t kOpSkip = 0xC0;     // 0xC0-0xFF
inline constexpr int kShortCount = 63;       // counts up to this fit the tag
inline constexpr int kMaxOpCount = 64 + 65535;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb &) const = default;
};
using Palette = std::array<Rgb, 256>;

struct Sound {
  uint32_t rate = 0;  // 0: no sound track
  uint8_t channels = 0;
  uint8_t bits = 0;
  int frame_bytes() const { return channels * bits / 8; }
};

struct Header {
  uint16_t version = kVersion;
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t rate_num = 15;  // the nominal frame rate, rate_num / rate_den a second
  uint16_t rate_den = 1;
  uint32_t frame_count = 0;
  Sound sound;
  uint32_t sound_bytes = 0;  // of every frame's sound together
};

struct Frame {
  size_t offset = 0;  // of its record in the file
  FrameKind kind = kKeyFrame;
  uint16_t duration_ms = 0;
  uint64_t start_ms = 0;  // the sum of the durations before it
  uint16_t palette_first = 0;
  uint16_t palette_count = 0;  // 0: no change
  size_t palette_offset = 0;   // count RGB triples
  size_t sound_offset = 0;
  uint32_t sound_bytes = 0;
  size_t picture_offset = 0;
  size_t picture_bytes = 0;
};

struct Animation {
  Header header;
  std::vector<Frame> frames;
  uint64_t duration_ms = 0;
};

// An animation, or what is wrong with the file and where.
struct Parsed {
  std::optional<Animation> animation;
  std::string error;
  size_t error_offset = 0;
};

// A file's bytes as parse takes them: forward, a piece at a time, so that
// a file need not be held whole to be checked.
class Source {
 public:
  virtual ~Source() = default;
  virtual size_t size() const = 0;
  // The n bytes at `at`, which is never before the end of a piece taken
  // before; they stay valid until the next call. Null when they cannot be
  // read.
  virtual const uint8_t *take(size_t at, size_t n) = 0;
};

// Checks the whole file, down to each picture's operations staying inside
// the frame, so that playing it can never fail.
Parsed parse(std::span<const uint8_t> file);
Parsed parse(Source &file);

// The most bytes a valid picture of `pixels` pixels can take: every
// operation covers a pixel at least, in two bytes at most.
inline constexpr size_t max_picture_bytes(size_t pixels) { return 2 * pixels; }

// The rows a picture changed, [first, last); empty when first == last;
// and the columns [left, right) that hold what it wrote in them: the whole
// width once a write ran from one row into the next.
struct Rows {
  int first = 0;
  int last = 0;
  int left = 0;
  int right = 0;
};

// Applies a picture's operations to pixels (width * height, rows top
// first); a key frame starts from index 0 everywhere. False, with the
// pixels partly changed, when the operations are bad; the checks are the
// same as parse's, so a parsed file never fails here. `changed` gets the
// rows from the first it wrote to the last; `changed_rows`, one entry a
// row, a 1 for each row it wrote (the others are left as they are).
bool apply_picture(std::span<const uint8_t> ops, FrameKind kind, int width, std::span<uint8_t> pixels,
                   Rows *changed = nullptr, std::span<uint8_t> changed_rows = {});

// Palette entries from a frame's triples, in the file or at `triples`.
void apply_palette(std::span<const uint8_t> file, const Frame &frame, Palette &palette);
void apply_palette(const uint8_t *triples, const Frame &frame, Palette &palette);

// Little-endian reads, for the format and the tools.
inline uint16_t read16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t read32(const uint8_t *p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace oa
