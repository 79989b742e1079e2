// One key read from a large control.ini: cold, with the parsed file dropped
// before each read, and cached, as a program reading key after key sees it;
// a burst of writes, the rewrite that follows, and the memory a large file
// takes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "backend/headless/headless_backend.h"
#include "dos/machine.h"
#include "profile/profiles.h"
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
      for (int k = 0; k < 40; ++k)
        text += "Setting" + std::to_string(k) + "=value number " + std::to_string(k) + "\r\n";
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

// The saver writes LastPlayed at every animation start; with animations
// that end at once that is hundreds of writes in one tick of its timer.
// Goal: 500 writes cost under 1 ms of the tick.
void BM_LastPlayedBurst(benchmark::State &state) {
  control_ini();
  for (auto _ : state) {
    for (int i = 0; i < 500; ++i) {
      std::string value = std::to_string(i % 7);
      if (!WritePrivateProfileString("Screen Saver.Orvanta", "LastPlayed", value.c_str(), "control.ini"))
        state.SkipWithError("a write failed");
    }
  }
}
BENCHMARK(BM_LastPlayedBurst)->Unit(benchmark::kMillisecond);

// What the burst costs later, once a second: one rewrite of the file
// under its lock, flushed to the disk and renamed into place.
void BM_FlushOneChange(benchmark::State &state) {
  control_ini();
  int i = 0;
  for (auto _ : state) {
    std::string value = std::to_string(i++ % 7);
    WritePrivateProfileString("Screen Saver.Orvanta", "LastPlayed", value.c_str(), "control.ini");
    if (!win16::System::get().profiles().flush_all()) state.SkipWithError("the flush failed");
  }
}
BENCHMARK(BM_FlushOneChange)->Unit(benchmark::kMillisecond);

// Peak memory of reading and then writing one key of a large control.ini,
// beyond the memory in use before, in a child process of its own so that
// one case's high-water mark does not hide the next one's. Goal: under
// twice the file's size, plus a small constant.
long peak_kb() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_LargeFilePeakMemory(benchmark::State &state) {
  control_ini();
  const bool sections = state.range(0) == 1;
  const std::string line = sections ? "[a]\n" : "\n";
  const size_t lines = sections ? 13'000'000 : 50'000'000;
  auto &machine = win16::System::get().machine();
  std::string path = machine.host_path(machine.windows_directory() + "\\large.ini").value();
  {
    std::string text;
    text.reserve(line.size() * lines);
    for (size_t i = 0; i < lines; ++i) text += line;
    std::FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  const double file_mb = static_cast<double>(line.size() * lines) / (1 << 20);
  double peak_mb = 0;
  for (auto _ : state) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) state.SkipWithError("no pipe");
    pid_t pid = fork();
    if (pid == 0) {
      long before = peak_kb();
      char out[8];
      GetPrivateProfileString("S", "k", "", out, sizeof out, "large.ini");
      WritePrivateProfileString("S", "k", "1", "large.ini");
      WritePrivateProfileString(nullptr, nullptr, nullptr, "large.ini");
      long grown = peak_kb() - before;
      (void)!write(pipe_fds[1], &grown, sizeof grown);
      _exit(0);
    }
    long grown = 0;
    close(pipe_fds[1]);
    if (read(pipe_fds[0], &grown, sizeof grown) != sizeof grown) state.SkipWithError("the child said nothing");
    close(pipe_fds[0]);
    waitpid(pid, nullptr, 0);
    peak_mb = static_cast<double>(grown) / 1024;
  }
  std::remove(path.c_str());
  state.counters["file_MB"] = file_mb;
  state.counters["peak_MB"] = peak_mb;
  state.SetLabel(sections ? "13 million one-line sections" : "50 MB of empty lines");
}
BENCHMARK(BM_LargeFilePeakMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
