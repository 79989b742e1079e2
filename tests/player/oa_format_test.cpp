// The .oa format: files made in code read back frame for frame, and one
// row for each way a file can be bad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "player/format/oa_format.h"
#include "player/format/oa_writer.h"

namespace {

struct Decoded {
  std::vector<std::vector<uint8_t>> frames;
  std::vector<oa::Palette> palettes;
  std::vector<uint8_t> sound;
};

Decoded decode(const std::vector<uint8_t> &file) {
  oa::Parsed parsed = oa::parse(file);
  EXPECT_TRUE(parsed.animation) << parsed.error;
  Decoded out;
  if (!parsed.animation) return out;
  const oa::Animation &a = *parsed.animation;
  std::vector<uint8_t> pixels(size_t{a.header.width} * a.header.height);
  oa::Palette palette{};
  for (const oa::Frame &f : a.frames) {
    if (f.palette_count) oa::apply_palette(file, f, palette);
    EXPECT_TRUE(
        oa::apply_picture(std::span(file).subspan(f.picture_offset, f.picture_bytes), f.kind, a.header.width, pixels));
    out.frames.push_back(pixels);
    out.palettes.push_back(palette);
    out.sound.insert(out.sound.end(), file.begin() + f.sound_offset, file.begin() + f.sound_offset + f.sound_bytes);
  }
  return out;
}

oa::Palette grey_palette(int shift = 0) {
  oa::Palette p;
  for (int i = 0; i < 256; ++i) p[i] = {uint8_t(i + shift), uint8_t(i), uint8_t(255 - i)};
  return p;
}

// A frame of noise with long runs and unchanged stretches, so that every
// kind of operation and both count lengths come up.
std::vector<uint8_t> frame_pattern(int w, int h, int seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> px(w * h);
  for (size_t i = 0; i < px.size();) {
    size_t n = std::min<size_t>(px.size() - i, 1 + rng() % (rng() % 4 == 0 ? 300 : 6));
    uint8_t v = rng() % 256;
    bool noisy = rng() % 2;
    for (size_t j = 0; j < n; ++j) px[i + j] = noisy ? uint8_t(rng()) : v;
    i += n;
  }
  return px;
}

TEST(OaFormatTest, OneKeyFrameReadsBack) {
  oa::Writer w(7, 3, 15, 1);
  std::vector<uint8_t> px = {1, 1, 1, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 8, 9, 9, 9};
  w.add(px, grey_palette(), 200);
  std::vector<uint8_t> file = w.finish();
  oa::Parsed p = oa::parse(file);
  ASSERT_TRUE(p.animation) << p.error;
  EXPECT_EQ(p.animation->header.width, 7);
  EXPECT_EQ(p.animation->header.frame_count, 1u);
  EXPECT_EQ(p.animation->duration_ms, 200u);
  EXPECT_EQ(p.animation->frames[0].palette_count, 256);
  Decoded d = decode(file);
  EXPECT_EQ(d.frames[0], px);
  EXPECT_EQ(d.palettes[0], grey_palette());
}

TEST(OaFormatTest, AFileWrittenAsItGoesHoldsTheSameBytesAsOneMadeInMemory) {
  const oa::Sound sound{8000, 2, 16};
  oa::Writer memory(40, 30, 25, 2, sound);
  std::FILE *out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  oa::FileWriter file(out, 40, 30, 25, 2, sound);
  std::vector<uint8_t> pcm(320 * 4);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = uint8_t(i * 13);
  for (int n = 0; n < 5; ++n) {
    const std::vector<uint8_t> px = frame_pattern(40, 30, n);
    memory.add(px, grey_palette(n / 2), 80, pcm, n == 3);
    ASSERT_TRUE(file.add(px, grey_palette(n / 2), 80, pcm, n == 3));
  }
  const std::vector<uint8_t> whole = memory.finish();
  ASSERT_TRUE(file.finish());
  EXPECT_EQ(file.bytes(), whole.size());
  std::vector<uint8_t> written(whole.size() + 1);
  std::rewind(out);
  written.resize(std::fread(written.data(), 1, written.size(), out));
  std::fclose(out);
  EXPECT_EQ(written, whole) << "the header's counts filled in at the end, nothing after the last frame";
}

TEST(OaFormatTest, KeyAndDeltaFramesPaletteChangesAndSoundReadBackFrameForFrame) {
  struct Case {
    const char *name;
    int width, height;
    oa::Sound sound;
  } cases[] = {
      {"small, silent", 16, 9, {}},
      {"wide, 8-bit mono", 640, 4, {11025, 1, 8}},
      {"full size, 16-bit stereo", 1920, 1080, {22050, 2, 16}},
  };
  for (const Case &c : cases) {
    oa::Writer w(c.width, c.height, 15, 1, c.sound);
    std::vector<std::vector<uint8_t>> frames;
    std::vector<oa::Palette> palettes;
    std::vector<uint8_t> sound;
    std::vector<uint8_t> px = frame_pattern(c.width, c.height, 1);
    for (int f = 0; f < 6; ++f) {
      // Change a band of each frame, and the palette on frames 2 and 4.
      if (f > 0) {
        std::vector<uint8_t> band = frame_pattern(c.width, 1 + c.height / 4, 10 + f);
        std::copy(band.begin(), band.end(), px.begin() + (f % 3) * c.width * (c.height / 4));
      }
      if (f == 5) std::fill(px.begin(), px.end(), 7);  // all one colour: the longest runs
      oa::Palette pal = grey_palette(f >= 4 ? 40 : f >= 2 ? 20 : 0);
      std::vector<uint8_t> pcm(c.sound.rate ? 100 * c.sound.frame_bytes() : 0, uint8_t(f * 3));
      w.add(px, pal, oa::frame_duration(f, 15, 1), pcm);
      frames.push_back(px);
      palettes.push_back(pal);
      sound.insert(sound.end(), pcm.begin(), pcm.end());
    }
    std::vector<uint8_t> file = w.finish();
    oa::Parsed p = oa::parse(file);
    ASSERT_TRUE(p.animation) << c.name << ": " << p.error;
    EXPECT_EQ(p.animation->duration_ms, 400u) << c.name << ": six frames at 15 a second";
    bool deltas = false;
    for (const oa::Frame &f : p.animation->frames) deltas |= f.kind == oa::kDeltaFrame;
    EXPECT_TRUE(deltas) << c.name;
    EXPECT_EQ(p.animation->frames[1].palette_count, 0) << c.name << ": an unchanged palette is not written";
    Decoded d = decode(file);
    ASSERT_EQ(d.frames.size(), frames.size()) << c.name;
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(d.frames[i], frames[i]) << c.name << ": frame " << i;
      EXPECT_EQ(d.palettes[i], palettes[i]) << c.name << ": frame " << i;
    }
    EXPECT_EQ(d.sound, sound) << c.name;
  }
}

TEST(OaFormatTest, TheChangedRowsOfADeltaAreReported) {
  oa::Writer w(10, 10, 15, 1);
  std::vector<uint8_t> px(100, 1);
  w.add(px, grey_palette(), 50);
  px[35] = 2;  // row 3
  px[71] = 2;  // row 7
  w.add(px, grey_palette(), 50);
  std::vector<uint8_t> file = w.finish();
  oa::Parsed p = oa::parse(file);
  ASSERT_TRUE(p.animation);
  std::vector<uint8_t> pixels(100);
  oa::Rows rows;
  for (const oa::Frame &f : p.animation->frames)
    oa::apply_picture(std::span(file).subspan(f.picture_offset, f.picture_bytes), f.kind, 10, pixels, &rows);
  EXPECT_EQ(rows.first, 3);
  EXPECT_EQ(rows.last, 8);
  EXPECT_EQ(pixels, px);
}

// Operations written by hand, as no writer makes them: skips in a key
// frame, runs and literals right before a skip or at the end of the frame,
// pictures that stop early, long counts.
std::vector<uint8_t> random_ops(std::mt19937 &rng, size_t total) {
  std::vector<uint8_t> ops;
  size_t pos = 0;
  const size_t stop = rng() % 4 == 0 ? rng() % (total + 1) : total;  // where the picture stops
  while (pos < stop) {
    const size_t left = stop - pos;
    const int choice = static_cast<int>(rng() % 3);
    const size_t longest = rng() % 8 == 0 ? left : std::min<size_t>(left, 40);
    size_t n = 1 + rng() % longest;
    if (choice == 0) {
      n = std::min<size_t>(n, 128);
      ops.push_back(uint8_t(n - 1));
      for (size_t k = 0; k < n; ++k) ops.push_back(uint8_t(1 + rng() % 255));
    } else {
      n = std::min<size_t>(n, oa::kMaxOpCount);
      const uint8_t op = choice == 1 ? oa::kOpRun : oa::kOpSkip;
      if (n <= oa::kShortCount) {
        ops.push_back(uint8_t(op | (n - 1)));
      } else {
        ops.push_back(uint8_t(op | 0x3F));
        ops.push_back(uint8_t((n - 64) & 0xFF));
        ops.push_back(uint8_t((n - 64) >> 8));
      }
      if (choice == 1) ops.push_back(uint8_t(1 + rng() % 255));
    }
    pos += n;
  }
  return ops;
}

// The format read one pixel at a time; `written` gets a 1 for each pixel
// written (every one of a key frame).
void apply_plainly(const std::vector<uint8_t> &ops, oa::FrameKind kind, std::vector<uint8_t> &pixels,
                   std::vector<uint8_t> &written) {
  if (kind == oa::kKeyFrame) {
    std::fill(pixels.begin(), pixels.end(), 0);
    std::fill(written.begin(), written.end(), 1);
  }
  size_t pos = 0;
  auto put = [&](uint8_t v) {
    written[pos] = 1;
    pixels[pos++] = v;
  };
  for (size_t i = 0; i < ops.size();) {
    const uint8_t tag = ops[i++];
    if (tag < oa::kOpRun) {
      for (int k = 0; k <= tag; ++k) put(ops[i++]);
      continue;
    }
    size_t n = (tag & 0x3F) + 1;
    if ((tag & 0x3F) == 0x3F) {
      n = 64 + (ops[i] | (ops[i + 1] << 8));
      i += 2;
    }
    if (tag < oa::kOpSkip) {
      for (size_t k = 0; k < n; ++k) put(ops[i]);
      ++i;
    } else {
      pos += n;
    }
  }
}

TEST(OaFormatTest, AnyOperationsDecodeAsReadOnePixelAtATime) {
  struct Size {
    int width, height;
  } sizes[] = {{1, 1}, {5, 3}, {31, 1}, {16, 2}, {33, 3}, {100, 7}, {640, 4}};
  std::mt19937 rng(7);
  for (const Size &s : sizes)
    for (oa::FrameKind kind : {oa::kKeyFrame, oa::kDeltaFrame})
      for (int n = 0; n < 200; ++n) {
        const size_t total = size_t(s.width) * s.height;
        const std::vector<uint8_t> ops = random_ops(rng, total);
        std::vector<uint8_t> before(total);
        for (uint8_t &v : before) v = uint8_t(rng());
        std::vector<uint8_t> expected = before;
        std::vector<uint8_t> written(total);
        apply_plainly(ops, kind, expected, written);
        std::vector<uint8_t> expected_rows(s.height);
        for (size_t i = 0; i < total; ++i) expected_rows[i / s.width] |= written[i];
        // The operations alone, in a copy of their own, so that the
        // sanitizers see any read past them.
        const std::vector<uint8_t> alone(ops);
        std::vector<uint8_t> pixels = before;
        std::vector<uint8_t> rows_written(s.height);
        oa::Rows rows;
        const std::string which = std::to_string(s.width) + "x" + std::to_string(s.height) +
                                  (kind == oa::kKeyFrame ? " key" : " delta") + " frame, stream " + std::to_string(n);
        ASSERT_TRUE(oa::apply_picture(alone, kind, s.width, pixels, &rows, rows_written)) << which;
        ASSERT_EQ(pixels, expected) << which;
        ASSERT_EQ(rows_written, expected_rows) << which << ": the rows marked written";
        // From the first row written to the last, or none.
        const auto first = std::find(expected_rows.begin(), expected_rows.end(), 1);
        const auto last = std::find(expected_rows.rbegin(), expected_rows.rend(), 1);
        const int want_first = first == expected_rows.end() ? 0 : int(first - expected_rows.begin());
        const int want_last = first == expected_rows.end() ? 0 : int(expected_rows.rend() - last);
        ASSERT_EQ(rows.first, want_first) << which;
        ASSERT_EQ(rows.last, want_last) << which;
        for (size_t i = 0; i < total; ++i) {
          const int column = int(i % s.width);
          if (written[i]) {
            ASSERT_TRUE(column >= rows.left && column < rows.right)
                << which << ": column " << column << " written outside columns " << rows.left << " to " << rows.right;
          }
        }
      }
}

TEST(OaFormatTest, SteadyRatesGiveWholeMillisecondsWithoutDrift) {
  uint64_t total = 0;
  for (uint32_t i = 0; i < 15; ++i) total += oa::frame_duration(i, 15, 1);
  EXPECT_EQ(total, 1000u);
  EXPECT_EQ(oa::frame_duration(0, 30000, 1001), 33);
}

// A good file to spoil: two frames, a palette, sound.
std::vector<uint8_t> good_file() {
  oa::Writer w(8, 4, 15, 1, oa::Sound{8000, 1, 8});
  std::vector<uint8_t> px(32, 3);
  w.add(px, grey_palette(), 66, std::vector<uint8_t>(10, 128));
  px[5] = 9;
  w.add(px, grey_palette(), 67, std::vector<uint8_t>(10, 128));
  return w.finish();
}

void put16(std::vector<uint8_t> &f, size_t at, uint16_t v) {
  f[at] = uint8_t(v);
  f[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t> &f, size_t at, uint32_t v) {
  put16(f, at, uint16_t(v));
  put16(f, at + 2, uint16_t(v >> 16));
}

TEST(OaFormatTest, EveryWayAFileCanBeBadIsRefusedWithAReason) {
  const size_t frame0 = oa::kHeaderBytes;  // the first frame record
  const size_t picture0 = [] {
    std::vector<uint8_t> f = good_file();
    return oa::parse(f).animation->frames[0].picture_offset;
  }();
  struct Case {
    const char *name;
    std::function<void(std::vector<uint8_t> &)> spoil;
    const char *says;
  } cases[] = {
      {"empty", [](auto &f) { f.clear(); }, "not an .oa file"},
      {"wrong magic", [](auto &f) { f[0] = 'X'; }, "not an .oa file"},
      {"header cut short", [](auto &f) { f.resize(20); }, "header is cut short"},
      {"a later version", [](auto &f) { put16(f, 4, 2); }, "version 2"},
      {"header size too small", [](auto &f) { put16(f, 6, 8); }, "header size"},
      {"zero width", [](auto &f) { put16(f, 8, 0); }, "outside 1x1 to 1920x1080"},
      {"too wide", [](auto &f) { put16(f, 8, 1921); }, "outside 1x1 to 1920x1080"},
      {"too tall", [](auto &f) { put16(f, 10, 1081); }, "outside 1x1 to 1920x1080"},
      {"zero frame rate", [](auto &f) { put16(f, 14, 0); }, "frame rate is zero"},
      {"no frames", [](auto &f) { put32(f, 16, 0); }, "frame count 0"},
      {"too many frames", [](auto &f) { put32(f, 16, 100001); }, "frame count"},
      {"more frames than the file holds", [](auto &f) { put32(f, 16, 3); }, "frame 2: the file ends"},
      {"sound rate too low", [](auto &f) { put32(f, 20, 4000); }, "sound rate 4000"},
      {"sound of 12 bits", [](auto &f) { f[25] = 12; }, "8- or 16-bit"},
      {"sound track too large", [](auto &f) { put32(f, 28, 65u << 20); }, "larger than 64 MB"},
      {"sound fields without a rate", [](auto &f) { put32(f, 20, 0); }, "without a sound rate"},
      {"a frame size past the end", [=](auto &f) { put32(f, frame0, 1u << 30); }, "runs past the end"},
      {"a frame size too small for its header", [=](auto &f) { put32(f, frame0, 2); }, "runs past the end"},
      {"an unknown frame kind", [=](auto &f) { f[frame0 + 4] = 7; }, "kind 7"},
      {"a delta first", [=](auto &f) { f[frame0 + 4] = oa::kDeltaFrame; }, "not a key frame"},
      {"unknown flags", [=](auto &f) { f[frame0 + 5] |= 0x80; }, "unknown flags"},
      {"zero duration", [=](auto &f) { put16(f, frame0 + 6, 0); }, "duration is zero"},
      {"a palette past entry 255", [=](auto &f) { f[frame0 + 8] = 1; }, "passes entry 255"},
      {"a palette of no entries", [=](auto &f) { put16(f, frame0 + 9, 0); }, "passes entry 255"},
      {"sound past its frame", [=](auto &f) { put32(f, frame0 + 11 + 768, 5000); }, "sound is cut short"},
      {"less sound than the header says", [](auto &f) { put32(f, 28, 30); }, "less than the header says"},
      {"more sound than the header says", [](auto &f) { put32(f, 28, 10); }, "sound is more than the header says"},
      {"a run past the frame",
       [=](auto &f) {
         f[picture0] = oa::kOpRun | 0x3F;
         put16(f, picture0 + 1, 100);
       },
       "picture runs past the frame"},
      {"a literal cut short", [=](auto &f) { f[picture0] = 0x7F; }, "picture runs past the frame or is cut short"},
      {"a run without its value",
       [=](auto &f) {
         uint32_t size = oa::read32(&f[frame0]);
         f.erase(f.begin() + picture0 + 1, f.begin() + frame0 + 4 + size);
         put32(f, frame0, uint32_t(picture0 + 1 - frame0 - 4));
       },
       "picture runs past"},
      {"a skip past the frame",
       [=](auto &f) {
         f[picture0] = oa::kOpSkip | 0x3F;
         put16(f, picture0 + 1, 0);
       },
       "picture runs past the frame"},
      {"cut inside the last frame", [](auto &f) { f.pop_back(); }, "frame 1: its size"},
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> f = good_file();
    c.spoil(f);
    oa::Parsed p = oa::parse(f);
    EXPECT_FALSE(p.animation) << c.name;
    EXPECT_NE(p.error.find(c.says), std::string::npos) << c.name << ": said \"" << p.error << "\"";
  }
  EXPECT_TRUE(oa::parse(good_file()).animation) << "the file the rows spoil is good";
}

TEST(OaFormatTest, AnyCutOfAGoodFileIsRefusedAndNeverReadPastItsEnd) {
  // Under the sanitizers a read past the end of the cut copy would fail.
  std::vector<uint8_t> good = good_file();
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + n);
    EXPECT_FALSE(oa::parse(cut).animation) << "cut at " << n;
  }
}

}  // namespace

namespace {

// A file handed over forward only, each piece in a copy of its own, so
// that the sanitizers see any read past a piece; a piece asked for before
// one already taken fails the test.
class PieceSource : public oa::Source {
 public:
  explicit PieceSource(const std::vector<uint8_t> &file) : file_(file) {}
  size_t size() const override { return file_.size(); }
  const uint8_t *take(size_t at, size_t n) override {
    EXPECT_GE(at, taken_to) << "a piece at " << at << " after one up to " << taken_to;
    if (at > file_.size() || n > file_.size() - at) return nullptr;
    taken_to = at + n;
    largest = std::max(largest, n);
    piece_.assign(file_.begin() + at, file_.begin() + at + n);
    piece_.shrink_to_fit();
    return n == 0 ? file_.data() : piece_.data();
  }
  size_t taken_to = 0;
  size_t largest = 0;

 private:
  const std::vector<uint8_t> &file_;
  std::vector<uint8_t> piece_;
};

}  // namespace

TEST(OaFormatTest, AFileTakenPieceByPieceReadsAsTheWholeOne) {
  // The good file with sound as large as a frame's may be, its every cut,
  // and every byte of it set to each of a few values: the same verdict,
  // reason and places as from the whole file, from pieces no larger than
  // a picture may be, the sound passed over unread.
  oa::Writer w(8, 4, 15, 1, oa::Sound{8000, 1, 8});
  std::vector<uint8_t> px(32, 3);
  w.add(px, grey_palette(), 66, std::vector<uint8_t>(3000, 128));
  px[5] = 9;
  w.add(px, grey_palette(1), 67, std::vector<uint8_t>(10, 128));
  const std::vector<uint8_t> good = w.finish();
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files{{"the good file", good}};
  for (size_t n = 0; n < good.size(); n += 7) files.emplace_back("cut at " + std::to_string(n), good);
  for (size_t n = 0, i = 1; n < good.size(); n += 7, ++i) files[i].second.resize(n);
  const oa::Frame loud = oa::parse(good).animation->frames[0];
  for (size_t at = 0; at < good.size(); ++at)
    if (at < loud.sound_offset || at >= loud.sound_offset + loud.sound_bytes)
      for (uint8_t v : {0x00, 0x01, 0x7F, 0xFF}) {
        std::vector<uint8_t> f = good;
        f[at] = v;
        files.emplace_back("byte " + std::to_string(at) + " set to " + std::to_string(v), std::move(f));
      }
  for (const auto &[name, file] : files) {
    const oa::Parsed whole = oa::parse(file);
    PieceSource source(file);
    const oa::Parsed pieces = oa::parse(source);
    ASSERT_EQ(bool(pieces.animation), bool(whole.animation)) << name << ": " << whole.error;
    EXPECT_EQ(pieces.error, whole.error) << name;
    EXPECT_EQ(pieces.error_offset, whole.error_offset) << name;
    EXPECT_LE(source.largest, oa::max_picture_bytes(32)) << name;
    if (!whole.animation) continue;
    ASSERT_EQ(pieces.animation->frames.size(), whole.animation->frames.size()) << name;
    for (size_t i = 0; i < whole.animation->frames.size(); ++i) {
      const oa::Frame &a = pieces.animation->frames[i], &b = whole.animation->frames[i];
      EXPECT_TRUE(a.offset == b.offset && a.palette_offset == b.palette_offset && a.sound_offset == b.sound_offset &&
                  a.sound_bytes == b.sound_bytes && a.picture_offset == b.picture_offset &&
                  a.picture_bytes == b.picture_bytes && a.start_ms == b.start_ms)
          << name << ": frame " << i;
    }
  }
}

TEST(OaFormatTest, AnyBytesAsAPictureStayInsideThePictureAndTheirBuffer) {
  // What a file changed after its check may hand the decoder: random
  // bytes, and random operations with a byte spoiled, each in a copy of
  // its own (the sanitizers see a read past them), over pixels followed
  // by guard bytes that no write may reach.
  struct Size {
    int width, height;
  } sizes[] = {{1, 1}, {7, 3}, {32, 2}, {33, 5}, {640, 3}};
  std::mt19937 rng(11);
  constexpr size_t kGuard = 64;
  for (const Size &s : sizes)
    for (oa::FrameKind kind : {oa::kKeyFrame, oa::kDeltaFrame})
      for (int n = 0; n < 300; ++n) {
        const size_t total = size_t(s.width) * s.height;
        std::vector<uint8_t> ops;
        if (n % 2) {
          ops = random_ops(rng, total);
          if (!ops.empty()) ops[rng() % ops.size()] = uint8_t(rng());
        } else {
          ops.resize(rng() % (3 * total + 40));
          for (uint8_t &b : ops) b = uint8_t(rng());
        }
        const std::vector<uint8_t> alone(ops);
        std::vector<uint8_t> pixels(total + kGuard, 0xA5);
        std::vector<uint8_t> rows(s.height);
        oa::Rows changed;
        oa::apply_picture(alone, kind, s.width, std::span(pixels).first(total), &changed, rows);
        const std::string which = std::to_string(s.width) + "x" + std::to_string(s.height) +
                                  (kind == oa::kKeyFrame ? " key" : " delta") + " frame, stream " + std::to_string(n);
        ASSERT_TRUE(std::all_of(pixels.begin() + total, pixels.end(), [](uint8_t v) { return v == 0xA5; }))
            << which << ": written past the picture";
        ASSERT_TRUE(changed.first >= 0 && changed.last <= s.height && changed.left >= 0 && changed.right <= s.width)
            << which;
      }
}
