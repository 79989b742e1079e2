// A headless machine with a black full-screen window and the real player
// loaded as the saver loads it, with a file of the caller's on drive C:.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/headless_backend.h"
#include "system.h"
#include "win16.h"

namespace bench {

class PlayerMachine {
 public:
  explicit PlayerMachine(const std::vector<uint8_t> &file) {
    char pattern[] = "/tmp/orvanta-bench-XXXXXX";
    root_ = mkdtemp(pattern);
    std::filesystem::create_directories(root_ + "/prefix/drive_c");
    std::ofstream(root_ + "/prefix/drive_c/BENCH.OA", std::ios::binary)
        .write(reinterpret_cast<const char *>(file.data()), static_cast<std::streamsize>(file.size()));
    auto backend = std::make_unique<win16::backend::HeadlessBackend>();
    backend_ = backend.get();
    (void)backend_->load_script("wait 2000000000\n");
    win16::SystemConfig config;
    config.prefix = root_ + "/prefix";
    win16::System::boot(std::move(backend), std::move(config));
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "Black";
    RegisterClass(&wc);
    HWND w = CreateWindow("Black", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, 0, 0, 0, nullptr);
    SetActiveWindow(w);
    // Painted once, as the saver's message loop would: a paint left due
    // would have the player draw its whole picture at every frame.
    UpdateWindow(w);
    module_ = dlopen(ORVANTA_PLAYER, RTLD_NOW | RTLD_LOCAL);
    open_ = reinterpret_cast<int16_t (*)(const char *)>(dlsym(module_, "OA_OPEN"));
    play_ = reinterpret_cast<int16_t (*)()>(dlsym(module_, "OA_PLAY"));
    yield = reinterpret_cast<int16_t (*)()>(dlsym(module_, "OA_YIELD"));
    close_ = reinterpret_cast<int16_t (*)()>(dlsym(module_, "OA_CLOSE"));
  }
  ~PlayerMachine() {
    close_();
    dlclose(module_);
    win16::System::shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void start() {
    open_("C:\\BENCH.OA");
    play_();
  }
  // Moves the clock on and makes a message call, as the saver's steps do,
  // from which what fell due runs.
  void advance(uint64_t ms) {
    backend_->wait(backend_->now_ms() + ms);
    MSG m;
    PeekMessage(&m, 0, 0, 0, PM_NOREMOVE);
  }

  // How often the headless clock has been read, by the layer or the player.
  uint64_t clock_reads() const { return backend_->clock_reads(); }

  int16_t (*yield)() = nullptr;

 private:
  std::string root_;
  win16::backend::HeadlessBackend *backend_ = nullptr;
  void *module_ = nullptr;
  int16_t (*open_)(const char *) = nullptr;
  int16_t (*play_)() = nullptr;
  int16_t (*close_)() = nullptr;
};

}  // namespace bench
