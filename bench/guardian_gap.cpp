// The lock's gaps, measured from outside on the X server in $DISPLAY:
//  - the grab gap: a second client asks for the keyboard grab in a tight
//    loop while the locked stand-in saver is killed (SIGKILL) again and
//    again; every grab it gets is a moment in which no process of ours held
//    the keyboard. Goal: none in 100 kills, any gap under 50 ms.
//  - the hang: the stand-in is stopped (SIGSTOP, as a player stuck in a
//    call stops the saver's loop); the time until a new saver has locked
//    and answers. Goal: under 5 s.
//
//   guardian_gap BIN_DIR [KILLS] [HANGS] [--no-connection]
//
// --no-connection runs the stand-in without handing its connection to the
// guardian, as a plain restart would: the server frees the dead saver's
// grabs at once and the guardian races everyone else for them.
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration;

struct Outsider {
  std::atomic<bool> stop{false};
  long attempts = 0;
  long successes = 0;
  double longest_between_ms = 0;  // the loop's resolution
  bool connected = false;

  void run() {
    Display *d = XOpenDisplay(nullptr);
    if (!d) return;
    connected = true;
    Window root = DefaultRootWindow(d);
    auto last = Clock::now();
    while (!stop) {
      int status = XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
      auto now = Clock::now();
      ++attempts;
      longest_between_ms = std::max(longest_between_ms, duration<double, std::milli>(now - last).count());
      last = now;
      if (status == GrabSuccess) {
        ++successes;
        XUngrabKeyboard(d, CurrentTime);
        XSync(d, False);
        // A race won counts once: the pause lets ours take the grab back
        // instead of losing every retry to this loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        last = Clock::now();
      }
    }
    XCloseDisplay(d);
  }
};

// The guardian's "locked" lines so far, with their pids.
std::vector<long> locked_pids(const std::string &trace) {
  std::ifstream in(trace);
  std::vector<long> pids;
  for (std::string line; std::getline(in, line);) {
    if (line.find(" locked pid=") == std::string::npos) continue;
    pids.push_back(std::strtol(line.c_str() + line.find("pid=") + 4, nullptr, 10));
  }
  return pids;
}

// Waits for the nth locked line; its pid, or -1 after the timeout.
long wait_locked(const std::string &trace, size_t nth, std::chrono::seconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    auto pids = locked_pids(trace);
    if (pids.size() >= nth) return pids[nth - 1];
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return -1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: guardian_gap BIN_DIR [KILLS] [HANGS] [--no-connection]\n");
    return 2;
  }
  std::string bin = argv[1];
  int kills = argc > 2 ? std::atoi(argv[2]) : 100;
  int hangs = argc > 3 ? std::atoi(argv[3]) : 3;
  bool no_connection = argc > 4 && std::string(argv[4]) == "--no-connection";
  char pattern[] = "/tmp/orvanta-gap-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::string trace = dir + "/trace";
  std::vector<std::string> args = {bin + "/orvanta-guardian", "--trace", trace, "--", bin + "/standin_saver"};
  if (no_connection) args.push_back("--no-connection");
  std::vector<char *> cargs;
  for (auto &a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  pid_t guardian;
  if (posix_spawn(&guardian, cargs[0], nullptr, nullptr, cargs.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", cargs[0]);
    return 1;
  }
  size_t locked = 1;
  long pid = wait_locked(trace, locked, std::chrono::seconds(10));
  Outsider outsider;
  std::thread watcher([&] { outsider.run(); });
  double longest_back = 0, total_back = 0;
  int done = 0;
  for (; done < kills && pid > 0; ++done) {
    auto t0 = Clock::now();
    kill(static_cast<pid_t>(pid), SIGKILL);
    pid = wait_locked(trace, ++locked, std::chrono::seconds(10));
    double back = duration<double, std::milli>(Clock::now() - t0).count();
    longest_back = std::max(longest_back, back);
    total_back += back;
  }
  outsider.stop = true;
  watcher.join();
  std::printf("grab gap over %d SIGKILLs of the locked saver%s:\n", done,
              no_connection ? " (its connection not handed over)" : "");
  std::printf("  outside grabs that succeeded: %ld of %ld attempts (longest time between two attempts %.3f ms)\n",
              outsider.successes, outsider.attempts, outsider.longest_between_ms);
  std::printf("  kill to the next saver locked: mean %.1f ms, longest %.1f ms\n", done ? total_back / done : 0.0,
              longest_back);
  double longest_hang = 0;
  int hung = 0;
  for (; hung < hangs && pid > 0; ++hung) {
    auto t0 = Clock::now();
    kill(static_cast<pid_t>(pid), SIGSTOP);
    pid = wait_locked(trace, ++locked, std::chrono::seconds(20));
    longest_hang = std::max(longest_hang, duration<double, std::milli>(Clock::now() - t0).count());
  }
  if (hung)
    std::printf(
        "hung saver to a new one locked and answering (hang noticed after 3000 ms of silence): longest %.0f ms "
        "over %d hangs\n",
        longest_hang, hung);
  kill(guardian, SIGKILL);
  waitpid(guardian, nullptr, 0);
  if (pid > 0) kill(static_cast<pid_t>(pid), SIGKILL);
  std::system(("rm -rf " + dir).c_str());
  return pid > 0 && outsider.connected ? 0 : 1;
}
