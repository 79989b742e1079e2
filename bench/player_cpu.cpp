// The benchmark animations for the comparison with ffmpeg:
//   player_cpu write DIR     writes DIR/plasma.oa and DIR/plasma.gif, DIR/sprite.oa and
//                            DIR/sprite.gif (the same frames in each pair; the script
//                            makes ffmpeg's SMC files from the GIFs)
//   player_cpu play FILE N   plays FILE N times through the player on a headless
//                            machine and prints the CPU time a frame, in microseconds
#include <gif_lib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/player_animation.h"
#include "bench/player_machine.h"
#include "player/format/oa_format.h"

namespace {

double cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// Each frame after the first as the rectangle that holds what changed,
// over the frame before it, as GIF animations are stored.
int write_gif(const std::string &path, const std::vector<std::vector<uint8_t>> &frames) {
  const int w = 640, h = 480;
  int error = 0;
  GifFileType *gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) return 1;
  EGifSetGifVersion(gif, true);
  GifColorType colours[256];
  oa::Palette p = bench::animation_palette();
  for (int i = 0; i < 256; ++i) colours[i] = {p[i].r, p[i].g, p[i].b};
  ColorMapObject *map = GifMakeMapObject(256, colours);
  EGifPutScreenDesc(gif, w, h, 8, 0, map);
  const std::vector<uint8_t> *previous = nullptr;
  for (const auto &frame : frames) {
    int left = 0, top = 0, right = w, bottom = h;
    if (previous) {
      left = w, top = h, right = 0, bottom = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (frame[y * w + x] != (*previous)[y * w + x]) {
            left = std::min(left, x), right = std::max(right, x + 1);
            top = std::min(top, y), bottom = std::max(bottom, y + 1);
          }
      if (left >= right) left = top = 0, right = bottom = 1;
    }
    GraphicsControlBlock gcb{DISPOSE_DO_NOT, false, 7, NO_TRANSPARENT_COLOR};
    GifByteType ext[4];
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(EGifGCBToExtension(&gcb, ext)), ext);
    EGifPutImageDesc(gif, left, top, right - left, bottom - top, false, nullptr);
    for (int y = top; y < bottom; ++y) EGifPutLine(gif, const_cast<GifByteType *>(&frame[y * w + left]), right - left);
    previous = &frame;
  }
  GifFreeMapObject(map);
  return EGifCloseFile(gif, &error) == GIF_OK ? 0 : 1;
}

void write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
    const std::string dir = argv[2];
    int failed = 0;
    for (const char *name : {"plasma", "sprite"}) {
      const auto frames =
          std::string(name) == "plasma" ? bench::animation_frames_640x480() : bench::sprite_frames_640x480();
      write_file(dir + "/" + name + ".oa", bench::animation_file(frames));
      failed |= write_gif(dir + "/" + name + ".gif", frames);
    }
    return failed;
  }
  if (argc == 4 && std::strcmp(argv[1], "play") == 0) {
    std::ifstream in(argv[2], std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    oa::Parsed parsed = oa::parse(file);
    if (!parsed.animation) {
      std::fprintf(stderr, "player_cpu: %s: %s\n", argv[2], parsed.error.c_str());
      return 1;
    }
    const int loops = std::atoi(argv[3]);
    bench::PlayerMachine m(file);
    long frames = 0;
    const double start = cpu_seconds();
    for (int i = 0; i < loops; ++i) {
      m.start();
      for (const oa::Frame &f : parsed.animation->frames) {
        m.yield();
        m.advance(f.duration_ms);
        ++frames;
      }
      m.yield();
    }
    const double spent = cpu_seconds() - start;
    std::printf("%.1f\n", spent / frames * 1e6);
    return 0;
  }
  std::fputs("usage: player_cpu write DIR | player_cpu play FILE.oa LOOPS\n", stderr);
  return 2;
}
