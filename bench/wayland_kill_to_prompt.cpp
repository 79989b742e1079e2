// From a SIGKILL of the locked saver to its successor's prompt, on sway
// headless from the tests' Debian root: the program itself (`orvanta /s`,
// Passworded) under the guardian its start-up runs, the compositor
// holding the session lock. Two kinds of rounds, so that neither's tools
// slow the other's figure:
//   prompt rounds: kill, then a key every 20 ms until the new saver's
//     prompt shows (its trace line): the time from the kill;
//   shot rounds: kill, then screenshots one after the other until the new
//     saver has locked: any pixel of the desktop's colour in any of them.
// Also the guardian's own figure, from its trace: the saver's end to the
// next one's `locked`.
//
//   wayland_kill_to_prompt [ROUNDS]   (as root; the root is made by ctest -R wayland.root)
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session/guardian/support/x_session.h"
#include "wayland/support/wayland_session.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

constexpr const char *kLockedIni = "[ScreenSaver]\r\nPassword=kiC\r\n[Screen Saver.Orvanta]\r\nPassworded=1\r\n";

using test::desktop_pixels;

// The number in the first field of a trace line: its time in ms.
long trace_ms(const std::string &line) { return std::atol(line.c_str()); }

void print(const char *what, std::vector<double> v, const char *unit) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v) sum += x;
  std::printf("%-40s median %7.1f %s, mean %7.1f, min %7.1f, max %7.1f (%zu)\n", what, v[v.size() / 2], unit,
              sum / v.size(), v.front(), v.back(), v.size());
}

}  // namespace

int main(int argc, char **argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  std::string why;
  auto sway = test::WaylandSession::start(why);
  if (!sway) {
    std::fprintf(stderr, "no Wayland desktop: %s\n", why.c_str());
    return 77;
  }
  char pattern[] = "/tmp/orvanta-kill-to-prompt-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const fs::path windows = fs::path(dir) / "prefix/drive_c/WINDOWS";
  fs::create_directories(windows);
  fs::permissions(fs::path(dir) / "prefix", fs::perms::owner_all, fs::perm_options::replace);
  std::ofstream(windows / "CONTROL.INI", std::ios::binary) << kLockedIni;

  test::TraceWatch guardian(dir + "/guardian"), trace(dir + "/trace");
  test::Program run({"env", "WAYLAND_DISPLAY=" + sway->wayland_display(), "XDG_RUNTIME_DIR=" + sway->runtime_dir(),
                     "DISPLAY=" + sway->x_display(), "SDL_AUDIODRIVER=dummy", "ORVANTA_BACKEND=", "ORVANTA_SCRIPT=",
                     "ORVANTA_PREFIX=" + dir + "/prefix", "ORVANTA_TRACE=" + dir + "/trace",
                     "ORVANTA_GUARDIAN_TRACE=" + dir + "/guardian", ORVANTA_BUILD_DIR "/bin/orvanta", "/s"});

  std::vector<double> to_prompt, relock;
  long shots = 0, desktop_shots = 0, desktop_total = 0;
  int prompts = 0;
  for (int round = 1; round <= 2 * rounds; ++round) {
    auto locked = guardian.wait_for("locked", round, {"by=\"compositor\""}, seconds(20));
    if (!locked) {
      std::fprintf(stderr, "saver %d did not lock\n%s\n", round, guardian.text().c_str());
      return 1;
    }
    const long pid = test::field_number(*locked, "pid");
    const auto killed = steady_clock::now();
    kill(static_cast<pid_t>(pid), SIGKILL);
    if (round % 2) {
      // A key until the prompt of the next saver shows.
      bool shown = false;
      while (!shown && steady_clock::now() - killed < seconds(20)) {
        sway->key("space");
        shown = trace.wait_for("show", prompts + 1, {"class=\"#32770\""}, milliseconds(20)).has_value();
      }
      if (!shown) {
        std::fprintf(stderr, "no prompt after kill %d\n%s\n", round, trace.text().c_str());
        return 1;
      }
      ++prompts;
      to_prompt.push_back(duration<double, std::milli>(steady_clock::now() - killed).count());
    } else {
      bool again = false;
      while (!again && steady_clock::now() - killed < seconds(20)) {
        again = guardian.wait_for("locked", round + 1, {"by=\"compositor\""}, milliseconds(0)).has_value();
        const long n = desktop_pixels(sway->screenshot(dir + "/shot.png"));
        ++shots;
        desktop_shots += n > 0;
        desktop_total += n;
      }
    }
    auto ended = guardian.wait_for("ended", round, {"signal=9"}, seconds(5));
    auto next = guardian.wait_for("locked", round + 1, {"by=\"compositor\""}, seconds(20));
    if (ended && next) relock.push_back(static_cast<double>(trace_ms(*next) - trace_ms(*ended)));
  }
  std::printf("kill to prompt on sway headless, %d rounds of each kind\n", rounds);
  print("SIGKILL to the prompt up after keys", to_prompt, "ms");
  print("saver's end to the next locked (guardian)", relock, "ms");
  std::printf("%-40s %ld of %ld shots, %ld pixels in all\n", "shots showing the desktop", desktop_shots, shots,
              desktop_total);
  kill(run.pid(), SIGKILL);
  fs::remove_all(dir);
  return desktop_shots == 0 ? 0 : 1;
}
