// The player's costs, through its entry points on a headless system as the
// saver drives it: decoding and showing one frame of a 640 by 480
// animation at 15 frames a second, a yield when no frame is due and a
// step of the saver's.
#include <benchmark/benchmark.h>

#include "bench/player_animation.h"
#include "bench/player_machine.h"

namespace {

// Goal: at most half of ffmpeg's CPU time to decode a frame of the same
// animation from its SMC codec into 32-bit pixels, one thread each
// (bench/player_vs_ffmpeg.sh measures both side by side in one run).
// A frame's time (15 a second) and the yield that shows it, again and
// again; at the end the animation starts over.
void play_frames(benchmark::State &state, bench::PlayerMachine &m) {
  m.start();
  for (auto _ : state) {
    m.advance(67);
    if (m.yield()) {
      m.start();
      m.yield();
    }
  }
}

void BM_DecodeAndShowFrame640x480(benchmark::State &state) {
  bench::PlayerMachine m(bench::animation_640x480());
  play_frames(state, m);
}
BENCHMARK(BM_DecodeAndShowFrame640x480)->MeasureProcessCPUTime()->UseRealTime();

// A ball bouncing over a still background: delta frames of the few rows
// and columns it moved over, which are all the player converts.
void BM_DecodeAndShowSpriteFrame640x480(benchmark::State &state) {
  bench::PlayerMachine m(bench::animation_file(bench::sprite_frames_640x480()));
  play_frames(state, m);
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

// One of the saver's steps while nothing is due: ten yields, then its two
// looks for input, as a tick runs them hundreds of times; with the clock
// reads a step, of the layer's and the player's, which a desktop pays for
// each.
void BM_StepNothingDue(benchmark::State &state) {
  bench::PlayerMachine m(bench::animation_640x480());
  m.start();
  m.yield();
  const uint64_t reads = m.clock_reads();
  MSG msg;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(m.yield());
    benchmark::DoNotOptimize(PeekMessage(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
    benchmark::DoNotOptimize(PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  }
  state.counters["clock_reads_a_step"] =
      benchmark::Counter(static_cast<double>(m.clock_reads() - reads) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StepNothingDue);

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
