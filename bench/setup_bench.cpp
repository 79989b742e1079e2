// Setup's costs: copying an animation to the mirror against cp doing the
// same, and opening the setup dialog with a full catalogue.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "playback/catalogue.h"
#include "playback/settings.h"
#include "playback/shared_strings.h"
#include "resources/resource_ids.h"
#include "setup/mirror_transfers.h"
#include "setup/setup_dialog.h"
#include "shell/shell.h"
#include "support/program_system.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

constexpr long kBigFile = 256L << 20;

// A machine with a CD of `cd_files` animations of `bytes` bytes each.
class Machine {
 public:
  Machine(int cd_files, long bytes) {
    root_ = bench::make_machine_folders();
    std::string prefix = root_ + "/prefix";
    std::string block(1 << 20, 'x');
    for (int i = 0; i < cd_files; ++i) {
      std::ofstream f(root_ + "/cd/CD" + std::to_string(i) + ".OA", std::ios::binary);
      for (long left = bytes; left > 0; left -= static_cast<long>(block.size()))
        f.write(block.data(), std::min<long>(left, static_cast<long>(block.size())));
    }
    std::ofstream(prefix + "/drive_c/WINDOWS/CONTROL.INI") << "[Screen Saver.Orvanta]\r\nMirror=C:\\MIRROR\r\n";
    system_ = std::make_unique<bench::ProgramSystem>(prefix, root_ + "/orvanta");
    LoadSettingsAndCatalogue();
  }
  ~Machine() {
    system_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string root() const { return root_; }
  std::string mirror() const { return root_ + "/prefix/drive_c/MIRROR"; }
  win16::backend::HeadlessBackend &backend() { return system_->backend(); }

 private:
  std::string root_;
  std::unique_ptr<bench::ProgramSystem> system_;
};

void BM_CopyToMirror256MB(benchmark::State &state) {
  Machine machine(1, kBigFile);
  // Once beforehand, so that both copies read from the page cache.
  CopyToMirror(0);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(machine.mirror() + "/CD0.OA");
    state.ResumeTiming();
    if (CopyToMirror(0) != CopyDone) state.SkipWithError("the copy failed");
  }
  state.SetBytesProcessed(state.iterations() * kBigFile);
}
BENCHMARK(BM_CopyToMirror256MB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_Cp256MB(benchmark::State &state) {
  Machine machine(1, kBigFile);
  std::string from = machine.root() + "/cd/CD0.OA", to = machine.mirror() + "/CD0.OA";
  const char *argv[] = {"cp", from.c_str(), to.c_str(), nullptr};
  auto cp = [&] {
    pid_t pid;
    int status = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char **>(argv), environ) != 0) return false;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  cp();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(to);
    state.ResumeTiming();
    if (!cp()) state.SkipWithError("cp failed");
  }
  state.SetBytesProcessed(state.iterations() * kBigFile);
}
BENCHMARK(BM_Cp256MB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Forwards to the setup dialog, but ends it on Esc without reading the
// settings again: the time is the dialog's start and first paint.
BOOL CALLBACK OpenAndLeave(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && wParam == IDCANCEL) {
    EndDialog(hwnd, 0);
    return TRUE;
  }
  return SCREENSAVERCONFIGUREDIALOG(hwnd, message, wParam, lParam);
}

void BM_OpenSetupWith50Animations(benchmark::State &state) {
  Machine machine(50, 1000);
  for (auto _ : state) {
    // The scripted user acts only once the dialog is idle, that is painted.
    (void)machine.backend().load_script("key Esc\n", "bench");
    DialogBox(programInstance, MAKEINTRESOURCE(IDD_SETUP), 0, OpenAndLeave);
  }
}
BENCHMARK(BM_OpenSetupWith50Animations)->Unit(benchmark::kMillisecond);

}  // namespace
