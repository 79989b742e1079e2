// PeekMessage with nothing waiting: the saver asks a thousand times a tick.
#include <benchmark/benchmark.h>

#include "backend/headless/headless_backend.h"
#include "system.h"
#include "win16.h"

namespace {

LRESULT CALLBACK Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

void BM_PeekMessageNothingWaiting(benchmark::State &state) {
  win16::SystemConfig config;
  char dir[] = "/tmp/orvanta-bench-XXXXXX";
  config.prefix = std::string(mkdtemp(dir)) + "/prefix";
  win16::System::boot(std::make_unique<win16::backend::HeadlessBackend>(), config);
  WNDCLASS wc{};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = "Bench";
  RegisterClass(&wc);
  HWND hwnd = CreateWindow("Bench", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
  SetTimer(hwnd, 1, 50, nullptr);
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  for (auto _ : state) {
    BOOL mouse = PeekMessage(&m, hwnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE);
    benchmark::DoNotOptimize(mouse);
  }
  win16::System::shutdown();
}
BENCHMARK(BM_PeekMessageNothingWaiting);

}  // namespace
