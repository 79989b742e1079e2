// The saver's costs: one tick of steps, the time from a key press to the
// end sequence, and reading the settings and catalogue.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "playback/catalogue.h"
#include "playback/player_library.h"
#include "playback/scheduler.h"
#include "playback/shared_strings.h"
#include "shell/shell.h"
#include "support/program_system.h"

namespace fs = std::filesystem;

namespace {

// A machine with a CD of `cd_files` animations, `mirror_files` in the
// mirror, the test player and, when asked, a large control.ini.
class Machine {
 public:
  Machine(int cd_files, int mirror_files, bool big_ini, int yield_us) {
    root_ = bench::make_machine_folders();
    std::string prefix = root_ + "/prefix";
    for (int i = 0; i < cd_files; ++i) std::ofstream(root_ + "/cd/CD" + std::to_string(i) + ".OA") << "x";
    for (int i = 0; i < mirror_files; ++i)
      std::ofstream(prefix + "/drive_c/MIRROR/HD" + std::to_string(i) + ".OA") << "x";
    std::ofstream ini(prefix + "/drive_c/WINDOWS/CONTROL.INI", std::ios::binary);
    if (big_ini) {
      // Other programs' sections around ours, to about a megabyte.
      for (int s = 0; s < 400; ++s) {
        ini << "[Other Program " << s << "]\r\n";
        for (int k = 0; k < 60; ++k) ini << "Key" << k << "=some value for this key, long enough\r\n";
      }
    }
    ini << "[Screen Saver.Orvanta]\r\nMirror=C:\\MIRROR\r\n";
    ini.close();
    const char *build = std::getenv("ORVANTA_BUILD");
    fs::copy_file(std::string(build && *build ? build : ORVANTA_BUILD_DIR) + "/test_players/full/OA_VIDEO.DLL",
                  prefix + "/drive_c/WINDOWS/SYSTEM/OA_VIDEO.DLL");
    setenv("ORVANTA_TEST_PLAYER_YIELDS", "2000000000", 1);
    setenv("ORVANTA_TEST_PLAYER_YIELD_US", std::to_string(yield_us).c_str(), 1);
    unsetenv("ORVANTA_TEST_PLAYER_LOG");

    system_ = std::make_unique<bench::ProgramSystem>(prefix, root_ + "/orvanta");
    playbackState = Start;
  }
  ~Machine() {
    system_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  win16::backend::HeadlessBackend &backend() { return system_->backend(); }

 private:
  std::string root_;
  std::unique_ptr<bench::ProgramSystem> system_;
};

void drain() {
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

void BM_TickOf500Steps(benchmark::State &state) {
  Machine machine(3, 0, false, 0);
  CreateSaverWindow(programInstance, 0);
  drain();
  SendMessage(saverWindow, WM_TIMER, SAVER_TIMER_ID, 0);  // binds the player
  for (auto _ : state) SendMessage(saverWindow, WM_TIMER, SAVER_TIMER_ID, 0);
  state.counters["steps"] = 500;
  DestroyWindow(saverWindow);
  UnloadPlayerLibrary(&thePlayer);
}
BENCHMARK(BM_TickOf500Steps)->Unit(benchmark::kMicrosecond);

// A key reaches the queue while the player spends 100 microseconds in each
// OA_YIELD; the time until the end sequence has closed the player.
void BM_KeyToEndSequence(benchmark::State &state) {
  Machine machine(3, 0, false, 100);
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CreateSaverWindow(programInstance, 0);
    drain();
    SendMessage(saverWindow, WM_TIMER, SAVER_TIMER_ID, 0);
    machine.backend().load_script("key Space\n");
    machine.backend().wait(std::nullopt);  // the key reaches the back-end's queue
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    SendMessage(saverWindow, WM_TIMER, SAVER_TIMER_ID, 0);  // stops after the step that sees the key
    MSG m;
    while (thePlayer.module && PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    worst = std::max(worst, us);
    state.PauseTiming();
    drain();
    if (IsWindow(saverWindow)) DestroyWindow(saverWindow);
    drain();
    UnregisterClass(SAVER_CLASS_NAME, programInstance);
    state.ResumeTiming();
  }
  state.counters["worst_us"] = worst;
}
BENCHMARK(BM_KeyToEndSequence)->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_LoadSettingsAndCatalogue(benchmark::State &state) {
  Machine machine(50, 50, true, 0);
  for (auto _ : state) LoadSettingsAndCatalogue();
  state.counters["entries"] = theCatalogue.count;
}
BENCHMARK(BM_LoadSettingsAndCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
