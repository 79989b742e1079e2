// The benchmarks' animation: 640 by 480 at 15 frames a second, a plasma
// background that drifts a few pixels a frame under two moving discs, so
// that every frame changes most of its rows, as real footage does.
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

inline oa::Palette animation_palette() {
  oa::Palette p;
  for (int i = 0; i < 256; ++i) p[i] = {uint8_t(i), uint8_t((i * 3) & 255), uint8_t(255 - i)};
  return p;
}

inline std::vector<uint8_t> animation_640x480() {
  oa::Writer w(640, 480, 15, 1);
  uint32_t i = 0;
  for (const auto &frame : animation_frames_640x480())
    w.add(frame, animation_palette(), oa::frame_duration(i++, 15, 1));
  return w.finish();
}

}  // namespace bench
