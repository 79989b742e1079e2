// One key read from a large control.ini: cold, with the parsed file dropped
// before each read, and cached, as a program reading key after key sees it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "backend/headless/headless_backend.h"
#include "dos/machine.h"
#include "system.h"
#include "win16/profile.h"

namespace {

class LargeControlIni {
 public:
  LargeControlIni() {
    char pattern[] = "/tmp/orvanta-bench-XXXXXX";
    dir_ = mkdtemp(pattern);
    win16::SystemConfig config;
    config.prefix = dir_ + "/prefix";
    win16::System::boot(std::make_unique<win16::backend::HeadlessBackend>(), std::move(config));
    auto &machine = win16::System::get().machine();
    path_ = machine.host_path(machine.windows_directory() + "\\control.ini").value();

    // About 1 MB: many sections of other savers, ours near the end.
    std::string text;
    for (int s = 0; text.size() < (1u << 20); ++s) {
      text += "[Screen Saver.Other" + std::to_string(s) + "]\r\n";
      for (int k = 0; k < 40; ++k) text += "Setting" + std::to_string(k) + "=value number " + std::to_string(k) + "\r\n";
      text += "\r\n";
    }
    text += "[Screen Saver.Orvanta]\r\nMirror=C:\\WINDOWS\\\r\nLastPlayed=17\r\n";
    std::FILE *f = std::fopen(path_.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    // Written long ago, as a settings file usually is: its stamp is trusted.
    struct timespec past[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, path_.c_str(), past, 0);
  }
  ~LargeControlIni() {
    win16::System::shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
  std::string path_;
};

LargeControlIni &control_ini() {
  static LargeControlIni file;
  return file;
}

void read_last_played(benchmark::State &state) {
  char out[16];
  int n = GetPrivateProfileString("Screen Saver.Orvanta", "LastPlayed", "", out, sizeof out, "control.ini");
  if (n != 2) state.SkipWithError("LastPlayed was not read");
  benchmark::DoNotOptimize(out);
}

void BM_ReadKeyCold(benchmark::State &state) {
  control_ini();
  for (auto _ : state) {
    // All three null: the layer forgets every file it has parsed.
    WritePrivateProfileString(nullptr, nullptr, nullptr, "control.ini");
    read_last_played(state);
  }
}
BENCHMARK(BM_ReadKeyCold)->Unit(benchmark::kMillisecond);

// Goal: under 2 microseconds.
void BM_ReadKeyCached(benchmark::State &state) {
  control_ini();
  read_last_played(state);
  for (auto _ : state) read_last_played(state);
}
BENCHMARK(BM_ReadKeyCached)->Unit(benchmark::kMicrosecond);

}  // namespace
