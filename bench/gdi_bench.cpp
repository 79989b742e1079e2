// The GDI's hot paths: a full 640x480 frame of 8-bit palettized pixels, as
// an animation player shows one, and the short label a control draws.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/headless_backend.h"
#include "common/framebuffer.h"
#include "gdi/gdi.h"
#include "system.h"
#include "win16.h"

namespace {

class Screen {
 public:
  Screen(int width = 640, int height = 480) : fb_(width, height) {
    char pattern[] = "/tmp/orvanta-bench-XXXXXX";
    dir_ = mkdtemp(pattern);
    win16::SystemConfig config;
    config.prefix = dir_ + "/prefix";
    win16::System::boot(std::make_unique<win16::backend::HeadlessBackend>(), std::move(config));
    win16::DcTarget target;
    target.framebuffer = &fb_;
    target.clip = fb_.bounds();
    hdc_ = win16::System::get().gdi().create_dc(target);
  }
  ~Screen() {
    win16::System::shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  HDC hdc() const { return hdc_; }

 private:
  std::string dir_;
  win16::Framebuffer fb_;
  HDC hdc_ = 0;
};

struct Frame {
  BITMAPINFOHEADER header{};
  RGBQUAD colors[256]{};
  std::vector<uint8_t> bits;
  const BITMAPINFO *info() const { return reinterpret_cast<const BITMAPINFO *>(&header); }
};

Frame make_frame(int width, int height) {
  Frame f;
  f.header.biSize = sizeof(BITMAPINFOHEADER);
  f.header.biWidth = width;
  f.header.biHeight = height;
  f.header.biPlanes = 1;
  f.header.biBitCount = 8;
  for (int i = 0; i < 256; ++i) f.colors[i] = {BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
  f.bits.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < f.bits.size(); ++i) f.bits[i] = static_cast<uint8_t>(i * 31 + i / 640);
  return f;
}

// Goal: well under a frame's time at 30 frames a second.
void BM_SetDIBitsToDevice640x480x8(benchmark::State &state) {
  Screen screen;
  Frame frame = make_frame(640, 480);
  for (auto _ : state) {
    int lines =
        SetDIBitsToDevice(screen.hdc(), 0, 0, 640, 480, 0, 0, 0, 480, frame.bits.data(), frame.info(), DIB_RGB_COLORS);
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_SetDIBitsToDevice640x480x8);

// A frame stretched to a full-HD screen: 2.25 times (each source row
// converted once, rows that repeat it copied) and a whole 3 times.
void BM_StretchDIBits640x480To1920x1080(benchmark::State &state) {
  Screen screen(1920, 1080);
  Frame frame = make_frame(640, 480);
  for (auto _ : state) {
    int lines = StretchDIBits(screen.hdc(), 0, 0, 1920, 1080, 0, 0, 640, 480, frame.bits.data(), frame.info(),
                              DIB_RGB_COLORS, SRCCOPY);
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_StretchDIBits640x480To1920x1080)->Unit(benchmark::kMillisecond);

void BM_StretchDIBits640x360To1920x1080Whole(benchmark::State &state) {
  Screen screen(1920, 1080);
  Frame frame = make_frame(640, 360);
  for (auto _ : state) {
    int lines = StretchDIBits(screen.hdc(), 0, 0, 1920, 1080, 0, 0, 640, 360, frame.bits.data(), frame.info(),
                              DIB_RGB_COLORS, SRCCOPY);
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_StretchDIBits640x360To1920x1080Whole)->Unit(benchmark::kMillisecond);

// The player's frame at its largest whole scale on a full-HD screen, 2
// times, in bands of 16 rows as it draws the rows that changed.
void BM_StretchDIBits640x480Twice(benchmark::State &state) {
  Screen screen(1920, 1080);
  Frame frame = make_frame(640, 480);
  for (auto _ : state) {
    for (int first = 0; first < 480; first += 16) {
      int lines = StretchDIBits(screen.hdc(), 320, 60 + 2 * first, 1280, 32, 0, first, 640, 16, frame.bits.data(),
                                frame.info(), DIB_RGB_COLORS, SRCCOPY);
      benchmark::DoNotOptimize(lines);
    }
  }
}
BENCHMARK(BM_StretchDIBits640x480Twice)->Unit(benchmark::kMillisecond);

// Goal: a dialog of twenty labels repaints in well under a millisecond.
void BM_DrawTextLabel(benchmark::State &state) {
  Screen screen;
  SelectObject(screen.hdc(), CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"));
  SetBkMode(screen.hdc(), TRANSPARENT);
  RECT r{10, 10, 200, 30};
  for (auto _ : state) {
    int h = DrawText(screen.hdc(), "&Shuffle", -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    benchmark::DoNotOptimize(h);
  }
}
BENCHMARK(BM_DrawTextLabel);

}  // namespace
