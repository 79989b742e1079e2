// The desktop path's figures, on the SDL back-end (run under a display:
// bench/desktop.sh makes one). A window covers the screen, as the saver's
// does, and a player-sized 640x480 8-bit frame is drawn at its middle at
// every step, the program peeking for messages between steps:
//   - frames presented a second (goal: the display's rate),
//   - CPU per presented frame, compositing and presenting (goal: < 1 ms),
//   - time from start to the first frame on the screen (goal: < 150 ms),
//   - from a key press reaching the host's queue to the window's answer
//     on the screen (goal: < 20 ms).
#include <SDL2/SDL.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "backend/sdl/make_sdl.h"
#include "system.h"
#include "window/message_queue.h"
#include "win16.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point process_start = Clock::now();

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double thread_cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The SDL back-end with its display measured: each present counted and
// timed; every other driver is the back-end's own.
class Measured final : public win16::backend::Backend, public win16::backend::DisplayDriver {
 public:
  explicit Measured(std::unique_ptr<win16::backend::Backend> inner) : inner_(std::move(inner)) {}
  void attach(win16::backend::Host &host) override { inner_->attach(host); }
  std::string_view name() const override { return inner_->name(); }
  win16::backend::DisplayDriver &display() override { return *this; }
  win16::backend::InputDriver &input() override { return inner_->input(); }
  win16::backend::ClockDriver &clock() override { return inner_->clock(); }
  win16::backend::SoundDriver *sound() override { return inner_->sound(); }
  win16::backend::CursorDriver *cursor() override { return inner_->cursor(); }
  win16::backend::ScreenLockDriver *screen_lock() override { return inner_->screen_lock(); }

  std::vector<win16::backend::Display> displays() const override { return inner_->display().displays(); }
  void set_displays(std::vector<win16::backend::Display> d) override { inner_->display().set_displays(std::move(d)); }
  win16::backend::PixelBuffer begin_frame(win16::backend::ScreenSize size,
                                          std::span<const win16::backend::Surface> windows) override {
    const double cpu0 = thread_cpu_ms();
    win16::backend::PixelBuffer buffer = inner_->display().begin_frame(size, windows);
    driver_cpu_ms += thread_cpu_ms() - cpu0;
    return buffer;
  }
  void present(std::span<const win16::backend::Area> damage,
               std::span<const win16::backend::Surface> windows) override {
    const double cpu0 = thread_cpu_ms();
    inner_->display().present(damage, windows);
    driver_cpu_ms += thread_cpu_ms() - cpu0;
    ++presents;
    if (first_present_ms < 0) first_present_ms = ms_since(process_start);
    last_present = Clock::now();
  }

  int presents = 0;
  double driver_cpu_ms = 0;  // inside the back-end's present
  double first_present_ms = -1;
  Clock::time_point last_present;

 private:
  std::unique_ptr<win16::backend::Backend> inner_;
};

bool key_seen = false;

LRESULT CALLBACK ScreenProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
    // The answer to a key: a prompt-sized box drawn at once.
    key_seen = true;
    HDC dc = GetDC(hwnd);
    RECT r{400, 300, 800, 500};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(hwnd, dc);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

struct Frame {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

}  // namespace

int main() {
  auto made = win16::backend::make_sdl({});
  if (!made) {
    std::fprintf(stderr, "%s\n", made.error().c_str());
    return 1;
  }
  auto measured = std::make_unique<Measured>(std::move(made.value()));
  Measured &m = *measured;
  char pattern[] = "/tmp/orvanta-desktop-bench-XXXXXX";
  std::string root = mkdtemp(pattern);
  win16::SystemConfig config;
  config.prefix = root + "/prefix";
  config.program_path = root + "/bench";
  std::filesystem::create_directories(config.prefix);
  win16::System::boot(std::move(measured), config);

  WNDCLASS wc{};
  wc.lpfnWndProc = ScreenProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "BenchScreen";
  RegisterClass(&wc);
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  HWND screen = CreateWindowEx(WS_EX_TOPMOST, "BenchScreen", "", WS_POPUP | WS_VISIBLE, 0, 0, sw, sh, 0, 0, 0, nullptr);
  MSG msg;
  while (m.presents == 0) {
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
      DispatchMessage(&msg);
    else
      win16::System::get().queue().wait();
  }
  const double first_frame = m.first_present_ms;

  Frame frame{};
  frame.header = {sizeof(BITMAPINFOHEADER), 640, -480, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
  for (int i = 0; i < 256; ++i) frame.colors[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 128, 0};
  std::vector<uint8_t> bits(640 * 480);
  const int x = (sw - 640) / 2, y = (sh - 480) / 2;
  const int seconds = 3;
  const int before = m.presents;
  const double driver_before = m.driver_cpu_ms;
  double present_cpu = 0;
  int steps = 0;
  const auto start = Clock::now();
  while (ms_since(start) < seconds * 1000.0) {
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i + steps);
    HDC dc = GetDC(screen);
    SetDIBitsToDevice(dc, x, y, 640, 480, 0, 0, 0, 480, bits.data(), reinterpret_cast<BITMAPINFO *>(&frame),
                      DIB_RGB_COLORS);
    ReleaseDC(screen, dc);
    ++steps;
    const int presents_before = m.presents;
    const double cpu0 = thread_cpu_ms();
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    if (m.presents != presents_before) present_cpu += thread_cpu_ms() - cpu0;
  }
  const int shown = m.presents - before;

  // A key through the host's own queue, to the box on the screen.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_SPACE;
  key.key.keysym.sym = SDLK_SPACE;
  key.key.windowID = 0;
  const int presents_at_key = m.presents;
  const auto pressed = Clock::now();
  SDL_PushEvent(&key);
  auto answered = [&] { return key_seen && m.presents != presents_at_key; };
  while (!answered()) {
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
      DispatchMessage(&msg);
    else if (!answered())
      win16::System::get().queue().wait();
  }
  const double latency = std::chrono::duration<double, std::milli>(m.last_present - pressed).count();

  std::printf("screen %dx%d, %d steps of a 640x480 8-bit frame in %d s\n", sw, sh, steps, seconds);
  std::printf("frames presented a second: %.1f\n", shown / static_cast<double>(seconds));
  std::printf("CPU per presented frame (compose and present): %.3f ms\n", shown ? present_cpu / shown : 0.0);
  std::printf("  of which in the back-end's present: %.3f ms\n",
              shown ? (m.driver_cpu_ms - driver_before) / shown : 0.0);
  std::printf("start to the first frame on the screen: %.1f ms\n", first_frame);
  std::printf("key press to the answer on the screen: %.2f ms\n", latency);
  DestroyWindow(screen);
  win16::System::shutdown();
  std::filesystem::remove_all(root);
  return 0;
}
