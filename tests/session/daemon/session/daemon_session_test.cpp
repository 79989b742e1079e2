// The daemon on a real X display and session bus (Xvfb, dbus-run-session):
// it starts the saver after the idle time and not before, counts again
// after input, stays away while a program inhibits it, never runs two, and
// starts a locked saver at logind's Lock and before sleep, holding the
// machine's sleep until the screen is covered.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/instance_lock.h"
#include "support/desktop_session.h"

// Last: its macros (None, Bool) would break the headers above.
#include <X11/Xlib.h>

namespace {

using daemon_test::Clock;
using daemon_test::DesktopSession;
using daemon_test::make_input;
using daemon_test::Ms;

constexpr const char *kTwoSeconds = "[windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=2\r\n";
constexpr const char *kTenMinutes = "[windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=600\r\n";

struct BusCloser {
  void operator()(sd_bus *b) const { sd_bus_flush_close_unref(b); }
};
using Bus = std::unique_ptr<sd_bus, BusCloser>;

Bus session_bus() {
  sd_bus *b = nullptr;
  if (sd_bus_open_user(&b) < 0) return nullptr;
  return Bus(b);
}

// Calls a method of org.freedesktop.ScreenSaver; false when it failed.
bool call(sd_bus *bus, const char *method, sd_bus_message **reply, const char *types = nullptr, ...) {
  sd_bus_message *m = nullptr;
  if (sd_bus_message_new_method_call(bus, &m, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                     "org.freedesktop.ScreenSaver", method) < 0)
    return false;
  if (types) {
    va_list ap;
    va_start(ap, types);
    int r = sd_bus_message_appendv(m, types, ap);
    va_end(ap);
    if (r < 0) return false;
  }
  sd_bus_error error = SD_BUS_ERROR_NULL;
  int r = sd_bus_call(bus, m, 5'000'000, &error, reply);
  sd_bus_message_unref(m);
  sd_bus_error_free(&error);
  return r >= 0;
}

uint32_t inhibit(sd_bus *bus) {
  sd_bus_message *reply = nullptr;
  uint32_t cookie = 0;
  if (call(bus, "Inhibit", &reply, "ss", "film player", "a film plays")) sd_bus_message_read(reply, "u", &cookie);
  sd_bus_message_unref(reply);
  return cookie;
}

class DaemonSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto missing = daemon_test::missing_desktop()) GTEST_SKIP() << *missing;
  }
  void TearDown() override {
    // Stopped by SIGTERM, it ends cleanly (and, built with the sanitizers,
    // without a leak or an error found).
    if (auto code = session.stop_daemon()) {
      EXPECT_EQ(*code, 0) << session.daemon_log();
    }
  }

  // The time between the last input (taken before it was made, so that
  // it can only be longer) and the saver's start: the timeout or a little
  // more.
  void expect_start_after(Clock::time_point input, int timeout_ms) {
    auto early = session.next_report(Ms(timeout_ms - 300));
    EXPECT_FALSE(early) << "started before the timeout: " << *early << "\n" << session.daemon_log();
    auto start = session.next_report(Ms(10'000));
    ASSERT_TRUE(start) << "no saver within the timeout and 10 s more\n" << session.daemon_log();
    auto waited = std::chrono::duration_cast<Ms>(Clock::now() - input).count();
    EXPECT_GE(waited, timeout_ms - 10) << *start;
    EXPECT_EQ(start->substr(start->find(' ', 6)), " /s fd=3") << "how the saver was asked: " << *start;
  }

  void expect_no_start(int within_ms, const std::string &why) {
    auto report = session.next_report(Ms(within_ms));
    EXPECT_FALSE(report) << why << ": " << *report << "\n" << session.daemon_log();
  }

  DesktopSession session;
};

TEST_F(DaemonSession, StartsTheSaverAfterTheTimeoutWithoutInputAndNotBefore) {
  session.write_win_ini(kTwoSeconds);
  ASSERT_TRUE(session.start_daemon()) << session.daemon_log();
  auto input = Clock::now();
  make_input();
  expect_start_after(input, 2'000);
}

TEST_F(DaemonSession, InputInBetweenStartsTheCountAgain) {
  session.write_win_ini(kTwoSeconds);
  ASSERT_TRUE(session.start_daemon()) << session.daemon_log();
  make_input();
  expect_no_start(1'300, "started before the timeout");
  auto input = Clock::now();
  make_input();
  expect_start_after(input, 2'000);
}

TEST_F(DaemonSession, AnInhibitorKeepsTheSaverAwayUntilItIsReleased) {
  session.write_win_ini(kTwoSeconds);
  ASSERT_TRUE(session.start_daemon()) << session.daemon_log();
  for (bool by_exit : {false, true}) {
    SCOPED_TRACE(by_exit ? "released by the client's exit" : "released by UnInhibit");
    Bus client = session_bus();
    ASSERT_TRUE(client);
    make_input();
    uint32_t cookie = inhibit(client.get());
    ASSERT_NE(cookie, 0u) << session.daemon_log();
    expect_no_start(4'000, "started while inhibited");
    if (by_exit) {
      client.reset();
    } else {
      sd_bus_message *reply = nullptr;
      EXPECT_TRUE(call(client.get(), "UnInhibit", &reply, "u", cookie));
      sd_bus_message_unref(reply);
    }
    // Idle for longer than the timeout already: the saver starts at once.
    auto start = session.next_report(Ms(1'500));
    EXPECT_TRUE(start) << "no saver after the release\n" << session.daemon_log();
    session.end_savers();
  }
}

TEST_F(DaemonSession, NeverStartsASecondSaverWhileOneRuns) {
  session.write_win_ini(kTwoSeconds);
  ASSERT_TRUE(session.start_daemon()) << session.daemon_log();
  make_input();
  ASSERT_TRUE(session.next_report(Ms(4'000))) << session.daemon_log();
  Bus client = session_bus();
  ASSERT_TRUE(client);
  sd_bus_message *reply = nullptr;
  int active = 0;
  ASSERT_TRUE(call(client.get(), "GetActive", &reply));
  sd_bus_message_read(reply, "b", &active);
  reply = sd_bus_message_unref(reply);
  EXPECT_TRUE(active);
  // Its own saver runs: neither idle time, nor asking, nor a lock starts one more.
  make_input();
  EXPECT_TRUE(call(client.get(), "SetActive", &reply, "b", 1));
  reply = sd_bus_message_unref(reply);
  EXPECT_TRUE(call(client.get(), "Lock", &reply));
  reply = sd_bus_message_unref(reply);
  expect_no_start(4'500, "a second saver beside the daemon's own");

  // Another copy of the saver runs over the machine, as the layer's lock
  // tells, from before the daemon's own ends.
  {
    std::string prefix = std::filesystem::canonical(session.prefix()).string();
    base::InstanceLock other(base::instance_lock_folder(prefix, (session.folder() + "/run").c_str()), "ORVANTA");
    session.end_savers();
    make_input();
    expect_no_start(4'000, "a saver beside another copy");
    EXPECT_TRUE(session.wait_for_log("another copy of it runs")) << session.daemon_log();
  }
  auto input = Clock::now();
  make_input();
  expect_start_after(input, 2'000);
}

TEST_F(DaemonSession, ASaverThatEndsWithoutInputIsStartedAgainOnlyAfterInput) {
  session.write_win_ini(kTwoSeconds);
  ASSERT_TRUE(session.start_daemon()) << session.daemon_log();
  make_input();
  ASSERT_TRUE(session.next_report(Ms(4'000))) << session.daemon_log();
  session.end_savers();
  expect_no_start(3'000, "started again though no one came back");
  auto input = Clock::now();
  make_input();
  expect_start_after(input, 2'000);
}

TEST_F(DaemonSession, ChangesToWinIniTakeEffectWithoutARestart) {
  session.write_win_ini("[Windows]\r\nScreenSaveActive=0\r\nScreenSaveTimeOut=2\r\n");
  ASSERT_TRUE(session.start_daemon()) << session.daemon_log();
  make_input();
  expect_no_start(3'000, "started while ScreenSaveActive is off");
  session.write_win_ini(kTwoSeconds);
  EXPECT_TRUE(session.next_report(Ms(1'500))) << "no saver after turning it on\n" << session.daemon_log();
}

TEST_F(DaemonSession, AMachineMadeAfterTheStartIsFollowed) {
  std::filesystem::remove_all(session.prefix());
  ASSERT_TRUE(session.start_daemon({"ORVANTA_PREFIX=" + session.prefix() + "/later"})) << session.daemon_log();
  std::filesystem::create_directories(session.prefix() + "/later/drive_c/windows");
  std::ofstream(session.prefix() + "/later/drive_c/windows/win.ini") << kTwoSeconds;
  EXPECT_TRUE(session.wait_for_log("the saver starts after 2 s without input")) << session.daemon_log();
  auto input = Clock::now();
  make_input();
  expect_start_after(input, 2'000);
}

TEST_F(DaemonSession, ItWatchesTheDisplayThereIsAndSaysSoWhenThereIsNone) {
  const std::string x = std::getenv("DISPLAY");
  const std::string nowhere = session.folder() + "/no-compositor";
  struct Case {
    const char *what;
    std::string wayland, display;
    const char *line;  // the one line it says; empty: it runs
  };
  const Case cases[] = {
      {"neither", "", "", "no display to watch: neither WAYLAND_DISPLAY nor DISPLAY is set"},
      {"a Wayland display that is not there, no X", nowhere, "", "cannot reach the Wayland display "},
      {"a Wayland display that is not there, and X", nowhere, x, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const bool ready = session.start_daemon({"WAYLAND_DISPLAY=" + c.wayland, "DISPLAY=" + c.display});
    if (*c.line) {
      EXPECT_FALSE(ready);
      EXPECT_EQ(session.stop_daemon(), 1) << session.daemon_log();
      EXPECT_NE(session.daemon_log().find(c.line), std::string::npos) << session.daemon_log();
      continue;
    }
    ASSERT_TRUE(ready) << session.daemon_log();
    EXPECT_TRUE(session.wait_for_log("the idle time is told by the X display " + x)) << session.daemon_log();
    EXPECT_TRUE(session.wait_for_log("sees only the input of X programs")) << session.daemon_log();
    EXPECT_EQ(session.stop_daemon(), 0) << session.daemon_log();
  }
}

TEST_F(DaemonSession, AnotherOwnerOfTheNameLeavesIdleStartingOnly) {
  Bus other = session_bus();
  ASSERT_TRUE(other);
  ASSERT_GE(sd_bus_request_name(other.get(), "org.freedesktop.ScreenSaver", 0), 0);
  session.write_win_ini(kTwoSeconds);
  ASSERT_TRUE(session.start_daemon()) << session.daemon_log();
  EXPECT_TRUE(
      session.wait_for_log("org.freedesktop.ScreenSaver is owned by another program; starting the saver on idle only"))
      << session.daemon_log();
  auto input = Clock::now();
  make_input();
  expect_start_after(input, 2'000);
}

// The next ActiveChanged the client hears, waited for no longer than asked.
std::optional<bool> next_active_changed(sd_bus *bus, std::vector<int> &heard, Ms within) {
  auto end = Clock::now() + within;
  while (heard.empty()) {
    while (sd_bus_process(bus, nullptr) > 0) {
    }
    if (!heard.empty()) break;
    auto left = std::chrono::duration_cast<Ms>(end - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    sd_bus_wait(bus, static_cast<uint64_t>(left) * 1000);
  }
  bool v = heard.front() != 0;
  heard.erase(heard.begin());
  return v;
}

TEST_F(DaemonSession, SetActiveStartsTheSaverAndActiveChangedFollowsTheCoverAndTheEnd) {
  session.write_win_ini(kTenMinutes);
  ASSERT_TRUE(session.start_daemon()) << session.daemon_log();
  Bus client = session_bus();
  ASSERT_TRUE(client);
  std::vector<int> heard;
  auto on_signal = [](sd_bus_message *m, void *userdata, sd_bus_error *) {
    int v = 0;
    if (sd_bus_message_read(m, "b", &v) >= 0) static_cast<std::vector<int> *>(userdata)->push_back(v);
    return 0;
  };
  ASSERT_GE(sd_bus_match_signal(client.get(), nullptr, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                "org.freedesktop.ScreenSaver", "ActiveChanged", on_signal, &heard),
            0);
  sd_bus_message *reply = nullptr;
  ASSERT_TRUE(call(client.get(), "SetActive", &reply, "b", 1));
  int started = 0;
  sd_bus_message_read(reply, "b", &started);
  reply = sd_bus_message_unref(reply);
  EXPECT_TRUE(started);
  ASSERT_TRUE(session.next_report(Ms(10'000))) << session.daemon_log();
  // Not active to others before the saver says the screen is covered.
  EXPECT_FALSE(next_active_changed(client.get(), heard, Ms(300)));
  session.cover();
  EXPECT_EQ(next_active_changed(client.get(), heard, Ms(10'000)), true) << session.daemon_log();
  session.end_savers();
  EXPECT_EQ(next_active_changed(client.get(), heard, Ms(10'000)), false) << session.daemon_log();
}

// logind's requests, from the stand-in on the test's own system bus.
class DaemonLocking : public DaemonSession {
 protected:
  void SetUp() override {
    DaemonSession::SetUp();
    if (IsSkipped()) return;
    login = std::make_unique<daemon_test::LoginBus>(session.folder());
    ASSERT_FALSE(login->address().empty()) << "no private system bus with the logind stand-in";
    session.write_win_ini(kTenMinutes);
  }
  void start() {
    ASSERT_TRUE(session.start_daemon({"DBUS_SYSTEM_BUS_ADDRESS=" + login->address()})) << session.daemon_log();
    EXPECT_EQ(login->next(Ms(5'000)), "inhibit sleep delay") << session.daemon_log();
  }
  std::unique_ptr<daemon_test::LoginBus> login;
};

TEST_F(DaemonLocking, LockAndSleepStartALockedSaverAtOnce) {
  session.write_control_ini("[Screen Saver.Orvanta]\r\nPassworded=1\r\n");
  start();
  login->send("lock");
  auto start = session.next_report(Ms(10'000));
  ASSERT_TRUE(start) << "no saver on Lock\n" << session.daemon_log();
  EXPECT_TRUE(session.wait_for_log("logind locked the session: started " + session.saver() + " /s (pid " +
                                   start->substr(6, start->find(' ', 6) - 6) + "), locked by its password"))
      << session.daemon_log();
  session.end_savers();
  // Had that saver covered the screen before it was ended, the session
  // was marked locked and then not: those come first.
  ASSERT_TRUE(session.wait_for_log("the saver was ended")) << session.daemon_log();
  while (auto told = login->next(Ms(300)))
    EXPECT_EQ(told->rfind("locked hint ", 0), 0u) << *told << "\n" << session.daemon_log();

  login->send("sleep");
  ASSERT_TRUE(session.next_report(Ms(10'000))) << "no saver before sleep\n" << session.daemon_log();
  EXPECT_FALSE(login->next(Ms(700))) << "the machine was let sleep before the screen was covered";
  session.cover();
  EXPECT_EQ(session.next_report(Ms(10'000)).value_or("").substr(0, 7), "covered");
  // The sleep may go on, and the session is locked, in either order.
  std::set<std::string> told;
  for (int i = 0; i < 2; ++i) told.insert(login->next(Ms(10'000)).value_or("nothing"));
  EXPECT_EQ(told, (std::set<std::string>{"released", "locked hint 1"})) << session.daemon_log();
  EXPECT_TRUE(session.wait_for_log("the machine is about to sleep: started")) << session.daemon_log();
  // Awake again: the next sleep is delayed as well.
  login->send("wake");
  EXPECT_EQ(login->next(Ms(10'000)), "inhibit sleep delay") << session.daemon_log();
}

TEST_F(DaemonLocking, ALockWithoutAPasswordSaysSo) {
  start();
  login->send("lock");
  ASSERT_TRUE(session.next_report(Ms(10'000))) << "no saver on Lock\n" << session.daemon_log();
  EXPECT_TRUE(session.wait_for_log("the session was asked to lock while no password is set")) << session.daemon_log();
}

TEST_F(DaemonLocking, TheSaverItselfStartedBeforeSleepHoldsTheKeyboardBeforeTheMachineMaySleep) {
  // The real saver, locked by its password: the daemon starts it, it runs
  // under its guardian, and the sleep delay goes once the screen is
  // covered and grabbed; the password ends it.
  session.use_saver(ORVANTA_BIN_DIR "/orvanta");
  const std::string windows = session.prefix() + "/drive_c/WINDOWS";
  std::filesystem::create_directories(windows + "/SYSTEM");
  std::filesystem::copy_file(ORVANTA_BIN_DIR "/../player/OA_VIDEO.DLL", windows + "/SYSTEM/OA_VIDEO.DLL");
  session.write_control_ini("[ScreenSaver]\r\nPassword=kiC\r\n[Screen Saver.Orvanta]\r\nPassworded=1\r\n");
  const std::string trace = session.folder() + "/saver-trace";
  ASSERT_TRUE(
      session.start_daemon({"DBUS_SYSTEM_BUS_ADDRESS=" + login->address(), "SDL_VIDEODRIVER=x11",
                            "SDL_AUDIODRIVER=dummy", "ORVANTA_TRACE=" + trace, "ORVANTA_BACKEND=", "ORVANTA_SCRIPT="}))
      << session.daemon_log();
  ASSERT_EQ(login->next(Ms(5'000)), "inhibit sleep delay") << session.daemon_log();
  login->send("sleep");
  std::set<std::string> told;
  for (int i = 0; i < 2; ++i) told.insert(login->next(Ms(10'000)).value_or("nothing"));
  EXPECT_EQ(told, (std::set<std::string>{"released", "locked hint 1"})) << session.daemon_log();
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime), AlreadyGrabbed)
      << "the machine was let sleep before the keyboard was held";
  XCloseDisplay(d);
  auto traced = [&](const std::string &text) {
    for (auto end = Clock::now() + Ms(10'000); Clock::now() < end; std::this_thread::sleep_for(Ms(50))) {
      std::ifstream in(trace);
      std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (all.find(text) != std::string::npos) return true;
    }
    return false;
  };
  ASSERT_TRUE(traced(" lock held")) << session.daemon_log();
  daemon_test::run_program({"xdotool", "key", "space"});
  ASSERT_TRUE(traced("show class=\"#32770\"")) << "no prompt";
  daemon_test::run_program({"xdotool", "type", "--delay", "30", "abc"});
  daemon_test::run_program({"xdotool", "key", "Return"});
  EXPECT_TRUE(session.wait_for_log("the saver ", Ms(10'000))) << session.daemon_log();
  EXPECT_TRUE(traced(" lock on=0")) << "the password did not unlock";
}

}  // namespace
