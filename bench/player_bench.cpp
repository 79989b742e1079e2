// The player's costs, through its entry points on a headless system as the
// saver drives it: decoding and showing one frame of a 640 by 480
// animation at 15 frames a second, and a yield when no frame is due.
#include <benchmark/benchmark.h>

#include "bench/player_animation.h"
#include "bench/player_machine.h"

namespace {

// Goal: at most half of ffmpeg's CPU time to decode a frame of the same
// animation from its SMC codec into 32-bit pixels, one thread each
// (bench/player_vs_ffmpeg.sh measures both side by side in one run).
void BM_DecodeAndShowFrame640x480(benchmark::State &state) {
  bench::PlayerMachine m(bench::animation_640x480());
  m.start();
  for (auto _ : state) {
    m.advance(67);
    if (m.yield()) {
      m.start();
      m.yield();
    }
  }
}
BENCHMARK(BM_DecodeAndShowFrame640x480)->MeasureProcessCPUTime()->UseRealTime();

// A ball bouncing over a still background: delta frames of the few rows
// and columns it moved over, which are all the player converts.
void BM_DecodeAndShowSpriteFrame640x480(benchmark::State &state) {
  bench::PlayerMachine m(bench::animation_file(bench::sprite_frames_640x480()));
  m.start();
  for (auto _ : state) {
    m.advance(67);
    if (m.yield()) {
      m.start();
      m.yield();
    }
  }
}
BENCHMARK(BM_DecodeAndShowSpriteFrame640x480)->MeasureProcessCPUTime()->UseRealTime();

// Goal: under 100 ns; the scheduler offers thousands of these a tick.
void BM_YieldNothingDue(benchmark::State &state) {
  bench::PlayerMachine m(bench::animation_640x480());
  m.start();
  m.yield();
  for (auto _ : state) benchmark::DoNotOptimize(m.yield());
}
BENCHMARK(BM_YieldNothingDue);

// The same animation opened again, as the saver does each time it ends:
// its 7 MB read a chunk at a time and known by the chunks' digests, with
// no second check, then its first frame read and decoded.
void BM_OpenTheSameAnimationAgain640x480(benchmark::State &state) {
  bench::PlayerMachine m(bench::animation_640x480());
  m.start();
  for (auto _ : state) m.start();
}
BENCHMARK(BM_OpenTheSameAnimationAgain640x480)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
