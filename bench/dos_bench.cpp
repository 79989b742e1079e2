// A directory search over a folder of 10,000 files, first to last, as a
// catalogue scan walks one. Goal: under 20 ms for the whole walk.
//
// A walk of a folder that has not changed since the last search reads its
// kept listing; the second benchmark changes the folder before each walk,
// so that every entry's status is read again. The long-name walk is of
// files whose names do not fit 8.3, so that each listing gives out 10,000
// aliases.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <utime.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "backend/headless/headless_backend.h"
#include "system.h"
#include "win16.h"

namespace {

class Machine10k {
 public:
  explicit Machine10k(const char *name_format = "/anim%04d.oa") {
    char pattern[] = "/tmp/orvanta-bench-XXXXXX";
    dir_ = mkdtemp(pattern);
    std::filesystem::create_directories(dir_ + "/prefix/drive_c/MANY");
    for (int i = 0; i < 10000; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, name_format, i);
      std::ofstream(dir_ + "/prefix/drive_c/MANY" + name) << i;
    }
    win16::SystemConfig config;
    config.prefix = dir_ + "/prefix";
    win16::System::boot(std::make_unique<win16::backend::HeadlessBackend>(), std::move(config));
  }
  std::string folder() const { return dir_ + "/prefix/drive_c/MANY"; }
  ~Machine10k() {
    win16::System::shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};

long walk() {
  long found = 0;
  find_t f{};
  for (unsigned r = _dos_findfirst("C:\\MANY\\*.OA", _A_RDONLY, &f); r == 0; r = _dos_findnext(&f)) ++found;
  return found;
}

void BM_FindWalk10000(benchmark::State &state) {
  Machine10k machine;
  long found = 0;
  for (auto _ : state) benchmark::DoNotOptimize(found = walk());
  state.counters["files"] = static_cast<double>(found);
}
BENCHMARK(BM_FindWalk10000)->Unit(benchmark::kMillisecond);

// The first walk after the folder changed; `names` the host names' form.
void BM_FindWalk10000AfterChange(benchmark::State &state, const char *names) {
  Machine10k machine(names);
  long found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    utime(machine.folder().c_str(), nullptr);
    state.ResumeTiming();
    benchmark::DoNotOptimize(found = walk());
  }
  state.counters["files"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_FindWalk10000AfterChange, ShortNames, "/anim%04d.oa")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindWalk10000AfterChange, LongNames, "/animation number %04d.oa")->Unit(benchmark::kMillisecond);

}  // namespace
