// The benchmarks' animations, 640 by 480 at 15 frames a second, 60 frames:
// - the plasma: a background that drifts a few pixels a frame under two
//   moving discs, so that every frame changes most of its rows, as real
//   footage does (every frame a key frame);
// - the sprite: a still background under one ringed ball that bounces
//   across it, as a screen saver's animation mostly is (after the first,
//   delta frames of the few rows and columns the ball moved over).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "player/format/oa_writer.h"

namespace bench {

inline constexpr int kAnimationFrames = 60;

inline std::vector<std::vector<uint8_t>> animation_frames_640x480() {
  const int w = 640, h = 480;
  std::vector<std::vector<uint8_t>> frames;
  for (int f = 0; f < kAnimationFrames; ++f) {
    std::vector<uint8_t> px(w * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Bands of one colour a few pixels wide, as quantized footage has.
        double v = std::sin((x + f * 3) / 40.0) + std::sin((y + f * 2) / 30.0) + std::sin((x + y) / 60.0);
        px[y * w + x] = static_cast<uint8_t>(int((v + 3) * 10) * 4);
      }
    for (int d = 0; d < 2; ++d) {
      int cx = 100 + d * 300 + f * 4, cy = 150 + d * 100 + f * 2;
      for (int y = -40; y <= 40; ++y)
        for (int x = -40; x <= 40; ++x)
          if (x * x + y * y <= 1600 && cy + y >= 0 && cy + y < h && cx + x >= 0 && cx + x < w)
            px[(cy + y) * w + cx + x] = static_cast<uint8_t>(250 + d);
    }
    frames.push_back(std::move(px));
  }
  return frames;
}

inline std::vector<std::vector<uint8_t>> sprite_frames_640x480() {
  const int w = 640, h = 480, r = 48;
  std::vector<uint8_t> background(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = std::sin(x / 40.0) + std::sin(y / 30.0) + std::sin((x + y) / 60.0);
      background[y * w + x] = static_cast<uint8_t>(int((v + 3) * 10) * 4);
    }
  std::vector<std::vector<uint8_t>> frames;
  int cx = 120, cy = 100, dx = 9, dy = 6;
  for (int f = 0; f < kAnimationFrames; ++f) {
    std::vector<uint8_t> px = background;
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) {
        const int d2 = x * x + y * y;
        if (d2 <= r * r) px[(cy + y) * w + cx + x] = static_cast<uint8_t>(244 + (d2 * 6 / (r * r + 1)) % 3);
      }
    frames.push_back(std::move(px));
    if (cx + dx < r || cx + dx >= w - r) dx = -dx;
    if (cy + dy < r || cy + dy >= h - r) dy = -dy;
    cx += dx;
    cy += dy;
  }
  return frames;
}

inline oa::Palette animation_palette() {
  oa::Palette p;
  for (int i = 0; i < 256; ++i) p[i] = {uint8_t(i), uint8_t((i * 3) & 255), uint8_t(255 - i)};
  return p;
}

inline std::vector<uint8_t> animation_file(const std::vector<std::vector<uint8_t>> &frames) {
  oa::Writer w(640, 480, 15, 1);
  uint32_t i = 0;
  for (const auto &frame : frames) w.add(frame, animation_palette(), oa::frame_duration(i++, 15, 1));
  return w.finish();
}

inline std::vector<uint8_t> animation_640x480() { return animation_file(animation_frames_640x480()); }

}  // namespace bench
