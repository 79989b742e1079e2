// A program's desktop figures, seen from outside on an X server: starts
// it, waits for its first frame on the screen, then over a stretch of
// seconds counts the frames the screen shows and the CPU the program
// spends (all its threads), and reads its peak resident memory.
//   screen_watch SECONDS -- PROGRAM ARGUMENT...
// Prints one line: first frame (ms from the start), CPU (ms a second),
// frames a second, peak resident set (kB); exits 1 when no frame came.
//
// The screen is read from the root window, a band of rows across its
// middle: a frame has come when most of the band is neither black nor as
// it was before the start (a new window shows black first), and each
// change of the band after that is a frame shown.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBandRows = 4;

struct Band {
  std::vector<uint32_t> pixels;
  bool operator==(const Band &) const = default;
};

Band read_band(Display *display, int width, int height) {
  Band band;
  XImage *image = XGetImage(display, DefaultRootWindow(display), 0, height / 2, width, kBandRows, AllPlanes, ZPixmap);
  if (!image) return band;
  band.pixels.reserve(static_cast<size_t>(width) * kBandRows);
  for (int y = 0; y < kBandRows; ++y)
    for (int x = 0; x < width; ++x) band.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  return band;
}

// Most of the band shows something new that is not black.
bool shows_a_frame(const Band &now, const Band &before) {
  if (now.pixels.size() != before.pixels.size()) return false;
  size_t shown = 0;
  for (size_t i = 0; i < now.pixels.size(); ++i) shown += now.pixels[i] != 0 && now.pixels[i] != before.pixels[i];
  return shown * 2 > now.pixels.size();
}

// Nanoseconds the process's threads have run, from the scheduler's count.
uint64_t cpu_ns(pid_t pid) {
  uint64_t total = 0;
  std::error_code error;
  for (const auto &task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream in(task.path() / "schedstat");
    uint64_t ran = 0;
    if (in >> ran) total += ran;
  }
  return total;
}

long peak_kb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
    std::fprintf(stderr, "usage: screen_watch SECONDS -- PROGRAM ARGUMENT...\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  // A server busy with other clients may turn one away for a moment.
  Display *display = XOpenDisplay(nullptr);
  for (int i = 0; !display && i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    display = XOpenDisplay(nullptr);
  }
  if (!display) {
    std::fprintf(stderr, "screen_watch: no X display\n");
    return 2;
  }
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));
  const Band before = read_band(display, width, height);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  if (pid < 0) return 2;
  auto end_program = [&] {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  };

  Band last;
  double first_ms = -1;
  while (first_ms < 0 && ms_between(start, Clock::now()) < 20000) {
    last = read_band(display, width, height);
    if (shows_a_frame(last, before))
      first_ms = ms_between(start, Clock::now());
    else
      std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  if (first_ms < 0) {
    std::fprintf(stderr, "screen_watch: %s showed no frame in 20 s\n", argv[3]);
    end_program();
    return 1;
  }
  // A second to settle, then the stretch measured.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  last = read_band(display, width, height);
  const uint64_t cpu0 = cpu_ns(pid);
  const Clock::time_point t0 = Clock::now();
  int frames = 0;
  while (ms_between(t0, Clock::now()) < seconds * 1000) {
    Band now = read_band(display, width, height);
    if (!(now == last)) {
      ++frames;
      last = std::move(now);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double spent_s = ms_between(t0, Clock::now()) / 1000;
  const uint64_t cpu1 = cpu_ns(pid);
  const long peak = peak_kb(pid);
  end_program();
  std::printf("%.1f %.2f %.2f %ld\n", first_ms, (cpu1 - cpu0) / 1e6 / spent_s, frames / spent_s, peak);
  return 0;
}
