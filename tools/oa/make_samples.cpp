// Makes the sample animations: a starfield with a hum, a plasma that
// moves by its palette alone, a bouncing emblem that knocks at each wall,
// and an aurora in a stereo wind. Usage: oa-samples [--small] FOLDER (--small: tiny copies of each,
// a few frames, for seeding the decoder's fuzzing).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "player/format/oa_writer.h"

namespace {

constexpr uint16_t kFps = 15;

// Measures are written for a 320x240 full sample and scaled with whole-number division, which
// rounds down: at 24x18, w(320) is 24, h(200) is 15 and w(9) is 0.
struct Size {
  int width, height, frames;
  // The full sample's size, scaled down for small ones.
  int w(int full) const { return full * width / 320; }
  int h(int full) const { return full * height / 240; }
};

bool save(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// A small deterministic generator, so that every build makes the same files.
struct Lcg {
  uint32_t state;
  uint32_t next() { return state = state * 1664525u + 1013904223u; }
  // Uses the upper 24 bits, since the low bits of such a generator repeat after short runs. The
  // result is at least 0 and below 1: a state of 0x80000000 gives 0.5.
  double unit() { return (next() >> 8) / double(1 << 24); }
};

// The samples of one frame of a sound that `at(t)` gives (-1 to 1), 8-bit mono.
std::vector<uint8_t> pcm8(uint32_t rate, uint64_t first_ms, uint16_t ms, auto at) {
  // Consecutive frames share a boundary, and `at` gets seconds from the start of the whole sound,
  // which keeps a tone's phase unbroken from frame to frame.
  uint64_t from = first_ms * rate / 1000, to = (first_ms + ms) * rate / 1000;
  std::vector<uint8_t> out;
  for (uint64_t i = from; i < to; ++i)
    out.push_back(static_cast<uint8_t>(std::lround(128 + 100 * at(double(i) / rate))));
  return out;
}

// Like pcm8, but `at` gives a left and right pair. Each is clamped, as overlapping knocks can sum
// past 1, then stored low byte first: -1 becomes -20000, the bytes E0 B1.
std::vector<uint8_t> pcm16_stereo(uint32_t rate, uint64_t first_ms, uint16_t ms, auto at) {
  uint64_t from = first_ms * rate / 1000, to = (first_ms + ms) * rate / 1000;
  std::vector<uint8_t> out;
  for (uint64_t i = from; i < to; ++i) {
    auto [l, r] = at(double(i) / rate);
    for (double v : {l, r}) {
      auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 20000));
      out.push_back(static_cast<uint8_t>(s & 0xFF));
      out.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
  }
  return out;
}

std::vector<uint8_t> starfield(Size z) {
  const int w = z.w(320), h = z.h(200), kFrames = z.frames;
  oa::Sound sound{11025, 1, 8};
  oa::Writer out(w, h, kFps, 1, sound);
  oa::Palette pal{};
  for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(i), uint8_t(i), uint8_t(std::min(255, i + 40))};
  pal[0] = {0, 0, 0};
  struct Star {
    double x, y, z;
  };
  Lcg rng{7};
  std::vector<Star> stars(300);
  for (Star &s : stars) s = {rng.unit() * 2 - 1, rng.unit() * 2 - 1, rng.unit() * 3 + 0.1};
  std::vector<uint8_t> px(w * h);
  uint64_t t = 0;
  for (int f = 0; f < kFrames; ++f) {
    std::fill(px.begin(), px.end(), 0);
    for (Star &s : stars) {
      s.z -= 0.05;
      // A star that gets too near starts again at depth 3, which also keeps the division below
      // away from zero.
      if (s.z <= 0.1) s = {rng.unit() * 2 - 1, rng.unit() * 2 - 1, 3.0};
      // Dividing by depth pushes a star outward as it nears: with w 320 and x 0.5, depth 2 lands
      // on column 200 and depth 1 on 240.
      int sx = int(w / 2 + s.x / s.z * w / 2), sy = int(h / 2 + s.y / s.z * h / 2);
      // The last row and column are left out so that the 2x2 block of a near star stays inside the
      // picture.
      if (sx < 0 || sy < 0 || sx >= w - 1 || sy >= h - 1) continue;
      uint8_t c = uint8_t(std::clamp(255 - int(s.z * 70), 60, 255));
      px[sy * w + sx] = c;
      if (s.z < 1.2) px[sy * w + sx + 1] = px[(sy + 1) * w + sx] = px[(sy + 1) * w + sx + 1] = c;
    }
    uint16_t d = oa::frame_duration(f, kFps, 1);
    auto hum = [](double s) {
      return 0.35 * std::sin(2 * std::numbers::pi * 110 * s) + 0.15 * std::sin(2 * std::numbers::pi * 165 * s);
    };
    out.add(px, pal, d, pcm8(sound.rate, t, d, hum));
    t += d;
  }
  return out.finish();
}

// The indices are drawn once and handed over unchanged with each frame; the motion comes from
// turning the palette by 6 entries a frame.
std::vector<uint8_t> plasma(Size z) {
  const int w = z.w(256), h = z.h(192), kFrames = z.frames;
  oa::Writer out(w, h, kFps, 1);
  std::vector<uint8_t> px(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Four sines sum to between -4 and 4, which maps to 0 to 256; the mask folds 256 back to 0.
      double v = std::sin(x / 16.0) + std::sin(y / 12.0) + std::sin((x + y) / 24.0) +
                 std::sin(std::hypot(x - w / 2.0, y - h / 2.0) / 10.0);
      px[y * w + x] = uint8_t(int((v + 4) * 32) & 0xFF);
    }
  for (int f = 0; f < kFrames; ++f) {
    oa::Palette pal;
    for (int i = 0; i < 256; ++i) {
      double a = 2 * std::numbers::pi * ((i + f * 6) % 256) / 256.0;
      pal[i] = {uint8_t(127 + 127 * std::sin(a)), uint8_t(127 + 127 * std::sin(a + 2.1)),
                uint8_t(127 + 127 * std::sin(a + 4.2))};
    }
    out.add(px, pal, oa::frame_duration(f, kFps, 1));
  }
  return out.finish();
}

std::vector<uint8_t> emblem(Size z) {
  const int w = z.w(320), h = z.h(240), r = std::max(2, z.h(28)), kFrames = z.frames;
  oa::Sound sound{22050, 2, 16};
  oa::Writer out(w, h, kFps, 1, sound);
  oa::Palette pal{};
  pal[1] = {20, 24, 60};
  pal[2] = {250, 200, 40};
  pal[3] = {200, 40, 40};
  std::vector<uint8_t> px(w * h);
  // The lower limit of 1 matters at small sizes, where both speeds scale down to 0 and the emblem
  // would stand still.
  double x = w / 4.0, y = h / 4.0, vx = std::max(1, z.w(9)), vy = std::max(1, z.h(6));
  std::vector<double> knocks;  // seconds
  uint64_t t = 0;
  for (int f = 0; f < kFrames; ++f) {
    std::fill(px.begin(), px.end(), 1);
    for (int yy = -r; yy <= r; ++yy)
      for (int xx = -r; xx <= r; ++xx) {
        int d2 = xx * xx + yy * yy;
        if (d2 > r * r) continue;
        // At full size r is 28, so entry 2 draws the rim beyond 21 pixels from the centre and a
        // diamond in the middle; entry 3 fills the rest.
        bool ring = d2 > (r - 7) * (r - 7) || std::abs(xx) + std::abs(yy) < r / 2;
        px[int(y + yy) * w + int(x + xx)] = ring ? 2 : 3;
      }
    uint16_t d = oa::frame_duration(f, kFps, 1);
    x += vx;
    y += vy;
    bool knock = false;
    // The clamp keeps the whole disc inside the picture, which the unchecked pixel writes above
    // depend on in the next frame.
    if (x < r + 1 || x > w - r - 2) vx = -vx, x = std::clamp(x, double(r + 1), double(w - r - 2)), knock = true;
    if (y < r + 1 || y > h - r - 2) vy = -vy, y = std::clamp(y, double(r + 1), double(h - r - 2)), knock = true;
    // The disc was drawn before it moved, so the hit is first seen in the next frame, which starts
    // at t + d.
    if (knock) knocks.push_back((t + d) / 1000.0);
    double pan = x / w;
    auto sound_at = [&](double s) {
      double v = 0;
      // A knock lasts 0.25 s, several frames, so earlier ones are gone through again to carry on
      // their tails. By the cut-off it has decayed to about 1 percent.
      for (double k : knocks)
        if (s >= k && s < k + 0.25) v += std::sin(2 * std::numbers::pi * 330 * (s - k)) * std::exp(-(s - k) * 18);
      return std::pair{v * (1 - pan), v * pan};
    };
    out.add(px, pal, d, pcm16_stereo(sound.rate, t, d, sound_at));
    t += d;
  }
  return out.finish();
}

// Curtains of light that sway over a still sky; their colours shift by a
// part of the palette only. Sound: a stereo wind, 8-bit.
std::vector<uint8_t> aurora(Size z) {
  const int w = z.w(320), h = z.h(200), kFrames = z.frames;
  oa::Sound sound{11025, 2, 8};
  oa::Writer out(w, h, kFps, 1, sound);
  std::vector<uint8_t> px(w * h);
  Lcg rng{11};
  uint64_t t = 0;
  for (int f = 0; f < kFrames; ++f) {
    oa::Palette pal{};
    for (int i = 0; i < 64; ++i) pal[i] = {0, uint8_t(i / 4), uint8_t(20 + i / 2)};  // the sky
    for (int i = 64; i < 256; ++i) {
      double k = (i - 64) / 192.0, shift = std::sin(f / 9.0) * 0.5 + 0.5;
      pal[i] = {uint8_t(40 + 120 * k * shift), uint8_t(90 + 160 * k), uint8_t(60 + 100 * k * (1 - shift))};
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double sway = std::sin(x / 23.0 + f / 7.0) * 12 + std::sin(x / 61.0 - f / 11.0) * 20;
        // A bell curve around 35 percent of the height plus the sway. At height 200 with no sway
        // its centre is row 70; row 94 is one width away, giving 0.37 and entry 134.
        double band = std::exp(-std::pow((y - h * 0.35 - sway) / (h * 0.12), 2));
        px[y * w + x] = band > 0.05 ? uint8_t(64 + std::min(191.0, band * 191)) : uint8_t(y * 63 / h);
      }
    uint16_t d = oa::frame_duration(f, kFps, 1);
    uint64_t from = t * sound.rate / 1000, to = (t + d) * sound.rate / 1000;
    std::vector<uint8_t> pcm;
    for (uint64_t i = from; i < to; ++i) {
      double gust = 0.3 + 0.2 * std::sin(i / 7000.0);
      // Left then right, the right one louder. The swing is at most 36 either side of 128, which
      // fits a byte; `rng` runs on across frames, so the noise does not restart with each one.
      for (int c = 0; c < 2; ++c) pcm.push_back(uint8_t(128 + (rng.unit() - 0.5) * 120 * gust * (c ? 1.2 : 0.8)));
    }
    out.add(px, pal, d, pcm);
    t += d;
  }
  return out.finish();
}

}  // namespace

int main(int argc, char **argv) {
  const bool small = argc == 3 && std::string(argv[1]) == "--small";
  if (argc != 2 && !small) {
    std::fputs("usage: oa-samples [--small] FOLDER\n", stderr);
    return 2;
  }
  const std::string dir = argv[argc - 1];
  const Size size = small ? Size{24, 18, 4} : Size{320, 240, kFps * 4};
  struct {
    const char *name;
    std::vector<uint8_t> (*make)(Size);
  } samples[] = {{"STARFLD.OA", starfield}, {"PLASMA.OA", plasma}, {"EMBLEM.OA", emblem}, {"AURORA.OA", aurora}};
  for (const auto &s : samples) {
    if (!save(dir + "/" + s.name, s.make(size))) {
      std::fprintf(stderr, "oa-samples: cannot write %s/%s\n", dir.c_str(), s.name);
      return 1;
    }
  }
  return 0;
}
