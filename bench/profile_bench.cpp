// One key read from a large control.ini: cold, with the parsed file dropped
// before each read, beside a C reader that streams the file and stops at
// the key, with the key near the start, in the middle and at the end
// (profile_cold.sh runs the two side by side); cached, as a program
// reading key after key sees it; a burst of writes, the rewrite that
// follows, and the memory a large file takes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

    // About 1 MB: many sections of other savers, ours near the end of
    // control.ini, and in the other files at the start and in the middle.
    std::string others[2];
    for (int s = 0; others[0].size() + others[1].size() < (1u << 20); ++s) {
      std::string &text = others[others[0].size() < (1u << 19) ? 0 : 1];
      text += "[Screen Saver.Other" + std::to_string(s) + "]\r\n";
      for (int k = 0; k < 40; ++k)
        text += "Setting" + std::to_string(k) + "=value number " + std::to_string(k) + "\r\n";
      text += "\r\n";
    }
    const std::string ours = "[Screen Saver.Orvanta]\r\nMirror=C:\\WINDOWS\\\r\nLastPlayed=17\r\n\r\n";
    write(path_, others[0] + others[1] + ours);
    write(host_path("start.ini"), ours + others[0] + others[1]);
    write(host_path("middle.ini"), others[0] + ours + others[1]);
  }
  std::string host_path(const std::string &name) const {
    auto &machine = win16::System::get().machine();
    return machine.host_path(machine.windows_directory() + "\\" + name).value();
  }
  ~LargeControlIni() {
    win16::System::shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  static void write(const std::string &path, const std::string &text) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    // Written long ago, as a settings file usually is: its stamp is trusted.
    struct timespec past[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, path.c_str(), past, 0);
  }

  std::string dir_;
  std::string path_;
};

LargeControlIni &control_ini() {
  static LargeControlIni file;
  return file;
}

void read_last_played(benchmark::State &state, const char *file = "control.ini") {
  char out[16];
  int n = GetPrivateProfileString("Screen Saver.Orvanta", "LastPlayed", "", out, sizeof out, file);
  if (n != 2) state.SkipWithError("LastPlayed was not read");
  benchmark::DoNotOptimize(out);
}

// Where our section is in each benchmark file, by the benchmark's argument.
const char *const kKeyFiles[] = {"start.ini", "middle.ini", "control.ini"};
const char *const kKeyPlaces[] = {"key at the start", "key in the middle", "key at the end"};

void BM_ReadKeyCold(benchmark::State &state) {
  control_ini();
  const char *file = kKeyFiles[state.range(0)];
  for (auto _ : state) {
    // All three null: the layer forgets every file it has parsed.
    WritePrivateProfileString(nullptr, nullptr, nullptr, file);
    read_last_played(state, file);
  }
  state.SetLabel(kKeyPlaces[state.range(0)]);
}
BENCHMARK(BM_ReadKeyCold)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The peer: a C reader as a program of its own would have it, reading the
// file line by line through stdio and stopping at the key.
bool same_name(const char *a, size_t n, const char *b) { return std::strlen(b) == n && strncasecmp(a, b, n) == 0; }

int streaming_read(const char *path, const char *section, const char *key, char *out, size_t size) {
  std::FILE *f = std::fopen(path, "r");
  if (!f) return -1;
  char line[1024];
  bool in_section = false;
  int found = -1;
  while (found < 0 && std::fgets(line, sizeof line, f)) {
    char *p = line;
    while (*p == ' ' || *p == '\t') ++p;
    char *end = p + std::strcspn(p, "\r\n");
    *end = '\0';
    if (*p == '[') {
      char *close = std::strchr(p, ']');
      in_section = close && same_name(p + 1, static_cast<size_t>(close - p - 1), section);
      continue;
    }
    char *eq = std::strchr(p, '=');
    if (!in_section || !eq) continue;
    char *name_end = eq;
    while (name_end > p && (name_end[-1] == ' ' || name_end[-1] == '\t')) --name_end;
    if (!same_name(p, static_cast<size_t>(name_end - p), key)) continue;
    char *value = eq + 1;
    while (*value == ' ' || *value == '\t') ++value;
    while (end > value && (end[-1] == ' ' || end[-1] == '\t')) *--end = '\0';
    std::snprintf(out, size, "%s", value);
    found = static_cast<int>(std::strlen(out));
  }
  std::fclose(f);
  return found;
}

void BM_StreamingCReader(benchmark::State &state) {
  const std::string path = control_ini().host_path(kKeyFiles[state.range(0)]);
  for (auto _ : state) {
    char out[16];
    if (streaming_read(path.c_str(), "Screen Saver.Orvanta", "LastPlayed", out, sizeof out) != 2)
      state.SkipWithError("LastPlayed was not read");
    benchmark::DoNotOptimize(out);
  }
  state.SetLabel(kKeyPlaces[state.range(0)]);
}
BENCHMARK(BM_StreamingCReader)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Goal: under 2 microseconds.
void BM_ReadKeyCached(benchmark::State &state) {
  control_ini();
  read_last_played(state);
  for (auto _ : state) read_last_played(state);
}
BENCHMARK(BM_ReadKeyCached)->Unit(benchmark::kMicrosecond);

// The saver writes LastPlayed at every animation start; with animations
// that end at once that is hundreds of writes in one tick of its timer.
// Two digits, as the reads above expect, in whatever order they run.
// Goal: 500 writes cost under 1 ms of the tick.
void BM_LastPlayedBurst(benchmark::State &state) {
  control_ini();
  for (auto _ : state) {
    for (int i = 0; i < 500; ++i) {
      std::string value = std::to_string(10 + i % 7);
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
    std::string value = std::to_string(10 + i++ % 7);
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
