// An idle desktop back-end sleeps: a wait without a deadline ends when the
// monitors change, with the change waiting at the next poll, and for
// nothing else, not even to look whether they changed.
#include <gtest/gtest.h>

#include <X11/extensions/Xrandr.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/table.h"
#include "session/guardian/support/x_session.h"
#include "support/present_image.h"

namespace win16::backend {
namespace {

using namespace std::chrono_literals;

constexpr Area kWhole{0, 0, 2048, 768};  // the screen, and the monitor of its one output
constexpr Area kRight{1024, 0, 1024, 768};

// A change another client makes, as a desktop's settings would, and what
// the monitors are after it. The cases run in turn on one server.
struct Change {
  const char *name;
  void (*make)(::Display *d);
  bool (*done)(const std::vector<Display> &monitors);
};

bool has(const std::vector<Display> &monitors, const Area &bounds) {
  for (const Display &m : monitors)
    if (m.bounds == bounds) return true;
  return false;
}

const Change kChanges[] = {
    {"a monitor set (xrandr --setmonitor)",
     [](::Display *d) {
       XRRMonitorInfo *m = XRRAllocateMonitor(d, 0);
       m->name = XInternAtom(d, "RIGHT", False);
       m->x = kRight.x, m->y = kRight.y, m->width = kRight.width, m->height = kRight.height;
       m->mwidth = 270, m->mheight = 203;
       XRRSetMonitor(d, DefaultRootWindow(d), m);
       XRRFreeMonitors(m);
     },
     [](const std::vector<Display> &monitors) { return has(monitors, kWhole) && has(monitors, kRight); }},
    {"the monitor deleted (xrandr --delmonitor)",
     [](::Display *d) { XRRDeleteMonitor(d, DefaultRootWindow(d), XInternAtom(d, "RIGHT", False)); },
     [](const std::vector<Display> &monitors) { return has(monitors, kWhole) && !has(monitors, kRight); }},
    {"the output made primary (xrandr --output --primary)",
     [](::Display *d) {
       XRRScreenResources *res = XRRGetScreenResources(d, DefaultRootWindow(d));
       if (!res) return;
       if (res->noutput > 0) XRRSetOutputPrimary(d, DefaultRootWindow(d), res->outputs[0]);
       XRRFreeScreenResources(res);
     },
     [](const std::vector<Display> &monitors) { return monitors.size() == 1 && monitors[0].primary; }},
};

// The monitors as the server lists them now.
std::vector<Display> monitors_of(::Display *d) {
  std::vector<Display> out;
  int count = 0;
  XRRMonitorInfo *monitors = XRRGetMonitors(d, DefaultRootWindow(d), True, &count);
  for (int i = 0; i < count; ++i)
    out.push_back(
        {{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height}, 60, monitors[i].primary != 0});
  if (monitors) XRRFreeMonitors(monitors);
  return out;
}

long voluntary_switches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

// Takes what the window's making brought (its map, exposure, focus) until
// a wait of 100 ms runs its course, so that the idle wait starts quiet.
void settle(Backend &backend) {
  for (int i = 0; i < 50; ++i) {
    const uint64_t deadline = backend.clock().now_ms() + 100;
    backend.clock().wait(deadline);
    InputEvent e;
    while (backend.input().poll(e)) {
    }
    if (backend.clock().now_ms() >= deadline) return;
  }
}

// Waits without a deadline while another thread lets a second go by and
// then makes the change; what went wrong, or empty.
std::string sleep_through(Backend &backend, ::Display *changer, const Change &change) {
  std::mutex lock;
  std::condition_variable ended;
  bool returned = false;
  std::string fault;
  std::thread other([&] {
    std::unique_lock held(lock);
    if (ended.wait_for(held, 1s, [&] { return returned; })) {
      fault = "the wait ended within a second with nothing to tell";
      return;
    }
    held.unlock();
    change.make(changer);
    XSync(changer, False);
    const bool made = change.done(monitors_of(changer));
    held.lock();
    if (!made) fault = "the server did not make the change";
    if (!ended.wait_for(held, 5s, [&] { return returned; })) {
      if (fault.empty()) fault = "the change did not end the wait";
      held.unlock();
      backend.clock().wake();
    }
  });
  const long switches_before = voluntary_switches();
  backend.clock().wait(std::nullopt);
  const long switches = voluntary_switches() - switches_before;
  {
    std::lock_guard held(lock);
    returned = true;
  }
  ended.notify_all();
  other.join();
  if (!fault.empty()) return fault;
  // One block and its waking, with room to spare: SDL looking inside its
  // own wait (as it does every millisecond when it has no window) shows
  // here though the wait returns only once.
  if (switches > 6) return "the waiting thread was switched " + std::to_string(switches) + " times in its sleep";
  bool told = false;
  InputEvent e;
  while (backend.input().poll(e)) told = told || e.type == InputEvent::Type::DisplaysChanged;
  if (!told) return "no DisplaysChanged at the first poll after the wait";
  if (!change.done(backend.display().displays())) return "displays() does not show the change";
  return {};
}

// The back-end with a dialog's window shown, as an idle setup has it,
// through each change in turn; run in a process of its own, as SDL keeps
// state. Exits 0 when all went well.
[[noreturn]] void sleep_through_changes() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ::Display *changer = XOpenDisplay(nullptr);
  auto made = create("sdl", {});
  if (!changer || !made) _exit(3);
  Backend &backend = *made.value();
  Image screen{kWhole.width, kWhole.height, std::vector<uint32_t>(size_t(kWhole.width) * kWhole.height)};
  const std::vector<uint32_t> pixels(160 * 120, 0xC0C0C0);
  Surface dialog;
  dialog.id = 1;
  dialog.bounds = {100, 100, 160, 120};
  dialog.pixels = pixels.data();
  dialog.title = "idle";
  dialog.active = true;
  test::present_image(backend.display(), screen, {}, std::span<const Surface>(&dialog, 1));
  int faults = 0;
  for (const Change &change : kChanges) {
    settle(backend);
    const std::string fault = sleep_through(backend, changer, change);
    if (fault.empty()) continue;
    std::fprintf(stderr, "%s: %s\n", change.name, fault.c_str());
    ++faults;
  }
  made.value().reset();
  XCloseDisplay(changer);
  _exit(faults ? 1 : 0);
}

TEST(SdlMonitorWakeTest, AnIdleWaitSleepsUntilTheMonitorsChange) {
  std::string why;
  auto x = test::XSession::start(why, kWhole.width, kWhole.height);
  if (!x) GTEST_SKIP() << why;
  int major = 0, minor = 0;
  if (!XRRQueryVersion(x->display(), &major, &minor) || major < 1 || (major == 1 && minor < 5))
    GTEST_SKIP() << "this X server has no RandR 1.5";
  EXPECT_EXIT(sleep_through_changes(), ::testing::ExitedWithCode(0), "") << "exit 3: no back-end or no display";
}

}  // namespace
}  // namespace win16::backend
