// The program on the Wayland back-end, on sway, chosen over Xwayland's X
// display. The saver: full screen on every output and ended by a key;
// locked through the compositor's session lock, which no other locker gets
// while it is held and which outlives the saver, until a saver started
// again takes it over. Setup: a shell window of its own, clicked and typed
// into.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/wayland_session.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

constexpr uint32_t kDesktop = test::kWaylandDesktop;
constexpr const char *kLockedIni = "[ScreenSaver]\r\nPassword=kiC\r\n[Screen Saver.Orvanta]\r\nPassworded=1\r\n";

using test::desktop_pixels;

bool all_of(const test::PngImage &shot, uint32_t colour, int x, int y, int width, int height) {
  if (shot.empty() || x + width > shot.width || y + height > shot.height) return false;
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column)
      if (shot.at(column, row) != colour) return false;
  return true;
}

class WaylandBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    sway = test::WaylandSession::start(why);
    if (!sway) GTEST_SKIP() << why;
    dir = (fs::temp_directory_path() / ("orvanta-wayland-backend-" + std::to_string(getpid()))).string();
    fs::create_directories(dir + "/prefix/drive_c/WINDOWS");
    fs::permissions(dir + "/prefix", fs::perms::owner_all, fs::perm_options::replace);
  }
  void TearDown() override {
    if (!sway) return;
    saver.reset();
    if (HasFailure())
      std::fprintf(stderr, "traces and screenshots in %s; the saver's trace:\n%s\nsway's log:\n%s\n", dir.c_str(),
                   trace ? trace->text().c_str() : "", sway->log().c_str());
    else
      fs::remove_all(dir);
  }

  // The saver (or with argument "/c" its setup), with Xwayland's DISPLAY
  // set too, as a session has it.
  void start(const std::string &ini = "", std::vector<std::string> environment = {},
             const std::vector<int> &inherited = {}, const std::string &argument = "/s") {
    if (!ini.empty()) std::ofstream(dir + "/prefix/drive_c/WINDOWS/CONTROL.INI", std::ios::binary) << ini;
    const std::string bin = std::getenv("ORVANTA_BIN") ? std::getenv("ORVANTA_BIN") : ORVANTA_BUILD_DIR "/bin";
    std::vector<std::string> argv = {"env", "WAYLAND_DISPLAY=" + sway->wayland_display(),
                                     "XDG_RUNTIME_DIR=" + sway->runtime_dir(),
                                     sway->x_display().empty() ? "-u" : "DISPLAY=" + sway->x_display()};
    if (sway->x_display().empty()) argv.push_back("DISPLAY");
    for (std::string e : {"SDL_AUDIODRIVER=dummy", "ORVANTA_BACKEND=", "ORVANTA_SCRIPT="}) argv.push_back(e);
    argv.push_back("ORVANTA_PREFIX=" + dir + "/prefix");
    argv.push_back("ORVANTA_TRACE=" + dir + "/trace");
    // A locked saver runs under the guardian, which keeps a trace of its own.
    argv.push_back("ORVANTA_GUARDIAN_TRACE=" + dir + "/guardian");
    argv.push_back("LSAN_OPTIONS=suppressions=" ORVANTA_TESTS_DIR "/desktop/lsan.supp");
    argv.insert(argv.end(), environment.begin(), environment.end());
    argv.push_back(bin + "/orvanta");
    argv.push_back(argument);
    trace = std::make_unique<test::TraceWatch>(dir + "/trace");
    guardian = std::make_unique<test::TraceWatch>(dir + "/guardian");
    saver = std::make_unique<test::Program>(argv, inherited);
  }

  // Shots, for up to 10 s, until done says yes; the last one.
  test::PngImage shot_until(const std::string &name, const std::function<bool(const test::PngImage &)> &done) {
    test::PngImage shot;
    const auto deadline = steady_clock::now() + seconds(10);
    do {
      shot = sway->screenshot(dir + "/" + name + ".png");
      if (!shot.empty() && done(shot)) break;
      std::this_thread::sleep_for(milliseconds(50));
    } while (steady_clock::now() < deadline);
    return shot;
  }
  // Black wherever there is an output.
  test::PngImage shot_until_black(const std::string &name) {
    return shot_until(name, [this](const test::PngImage &s) {
      int x = 0;
      for (const test::WaylandOutput &o : sway->outputs()) {
        if (!all_of(s, 0, x, 0, o.width, o.height)) return false;
        x += o.width;
      }
      return true;
    });
  }

  // Where sway shows the window titled title, once a screenshot shows it
  // drawn there (its middle no longer the desktop), for up to 10 s.
  std::optional<test::WaylandRect> shown_window(const std::string &title) {
    const auto deadline = steady_clock::now() + seconds(10);
    while (steady_clock::now() < deadline) {
      const std::optional<test::WaylandRect> at = sway->window_rect(title);
      if (at) {
        const test::PngImage shot = sway->screenshot(dir + "/window.png");
        const int x = at->x + at->width / 2, y = at->y + at->height / 2;
        if (x < shot.width && y < shot.height && shot.at(x, y) != kDesktop) return at;
      }
      std::this_thread::sleep_for(milliseconds(50));
    }
    return std::nullopt;
  }

  bool locked() { return trace->wait_for("lock held", 1, {}, seconds(10)).has_value(); }
  bool prompt_shown(int nth) { return trace->wait_for("show", nth, {"class=\"#32770\""}, seconds(10)).has_value(); }
  void unlock() {
    ASSERT_TRUE(sway->key("space"));
    ASSERT_TRUE(prompt_shown(1)) << "no prompt after a key";
    ASSERT_TRUE(sway->type("abc"));
    ASSERT_TRUE(sway->key("Return"));
    const auto code = saver->wait(seconds(10));
    ASSERT_TRUE(code) << "the saver did not end after the password";
    EXPECT_EQ(*code, 0);
  }

  std::unique_ptr<test::WaylandSession> sway;
  std::string dir;
  std::unique_ptr<test::TraceWatch> trace, guardian;
  std::unique_ptr<test::Program> saver;
};

TEST_F(WaylandBackendTest, CoversEveryOutputBlackAndAKeyEndsItWithZero) {
  ASSERT_TRUE(sway->create_output());
  const std::vector<test::WaylandOutput> outputs = sway->outputs();
  ASSERT_EQ(outputs.size(), 2u);
  start();
  test::PngImage shot = shot_until_black("saver");
  ASSERT_EQ(shot.width, outputs[0].width + outputs[1].width) << "grim took no screenshot of both outputs";
  // Side by side, as sway puts them; grim's shot is their union.
  EXPECT_TRUE(all_of(shot, 0, 0, 0, outputs[0].width, outputs[0].height)) << "the first output is not covered";
  EXPECT_TRUE(all_of(shot, 0, outputs[0].width, 0, outputs[1].width, outputs[1].height))
      << "the second output is not covered";
  EXPECT_TRUE(trace->wait_for("lock", 1, {}, seconds(1)) == std::nullopt) << "an unlocked saver locked";
  ASSERT_TRUE(sway->key("space"));
  const auto code = saver->wait(seconds(10));
  ASSERT_TRUE(code) << "the saver did not end after a key";
  EXPECT_EQ(*code, 0);
  auto desktop = [&](const test::PngImage &s) {
    return all_of(s, kDesktop, 0, 0, outputs[0].width, outputs[0].height) &&
           all_of(s, kDesktop, outputs[0].width, 0, outputs[1].width, outputs[1].height);
  };
  EXPECT_TRUE(desktop(shot_until("after", desktop))) << "the desktop did not come back";
}

TEST_F(WaylandBackendTest, LockedItKeepsOtherLockersOutNeverShowsTheDesktopAndThePasswordUnlocks) {
  start(kLockedIni);
  ASSERT_TRUE(locked()) << "the session was not locked";
  EXPECT_FALSE(sway->can_lock()) << "another locker locked the session the saver holds";
  EXPECT_EQ(desktop_pixels(shot_until_black("locked")), 0) << "the desktop shows while locked";
  // A key brings the prompt; nothing of the desktop shows with it.
  ASSERT_TRUE(sway->key("space"));
  ASSERT_TRUE(prompt_shown(1)) << "no prompt after a key";
  EXPECT_EQ(desktop_pixels(sway->screenshot(dir + "/prompt.png")), 0) << "the desktop shows with the prompt";
  EXPECT_FALSE(saver->wait(milliseconds(200))) << "a key ended a locked saver";
  ASSERT_TRUE(sway->type("abc"));
  ASSERT_TRUE(sway->key("Return"));
  const auto code = saver->wait(seconds(10));
  ASSERT_TRUE(code) << "the saver did not end after the password";
  EXPECT_EQ(*code, 0);
  EXPECT_TRUE(sway->can_lock()) << "the session is still locked after the password";
}

TEST_F(WaylandBackendTest, ItCoversAWindowOpenBeforeItAndTakesTheKeys) {
  ASSERT_TRUE(sway->open_awake_window());
  start();
  EXPECT_EQ(desktop_pixels(shot_until_black("saver")), 0);
  const test::PngImage shot = sway->screenshot(dir + "/covered.png");
  EXPECT_TRUE(all_of(shot, 0, 0, 0, shot.width, shot.height)) << "the window shows through the saver";
  ASSERT_TRUE(sway->key("space"));
  const auto code = saver->wait(seconds(10));
  ASSERT_TRUE(code) << "the key went to the window under the saver";
  EXPECT_EQ(*code, 0);
}

TEST_F(WaylandBackendTest, AnOutputThatComesWhileTheSaverRunsIsCoveredToo) {
  start();
  ASSERT_EQ(desktop_pixels(shot_until_black("one")), 0);
  ASSERT_TRUE(sway->create_output());
  ASSERT_EQ(sway->outputs().size(), 2u);
  const test::PngImage shot = shot_until_black("two");
  EXPECT_EQ(desktop_pixels(shot), 0) << "the new output shows the desktop";
  ASSERT_TRUE(sway->key("space"));
  ASSERT_TRUE(saver->wait(seconds(10))) << "the saver did not end after a key";
}

TEST_F(WaylandBackendTest, AnOutputThatComesWhileLockedGetsALockSurfaceOfItsOwn) {
  start(kLockedIni);
  ASSERT_TRUE(locked());
  ASSERT_TRUE(trace->wait_for("output shown", 1, {"detail=\"1280x720+0+0, locked\""}));
  ASSERT_TRUE(sway->create_output());
  const auto second = trace->wait_for("output shown", 2);
  ASSERT_TRUE(second) << "the new output got no lock surface";
  EXPECT_NE(second->find(", locked"), std::string::npos) << *second;
  EXPECT_EQ(desktop_pixels(shot_until_black("two")), 0) << "the desktop shows on the new output";
  unlock();
}

TEST_F(WaylandBackendTest, AnOutputThatGoesWhileLockedLeavesTheRestLockedAndThePasswordStillUnlocks) {
  ASSERT_TRUE(sway->create_output());
  ASSERT_EQ(sway->outputs().size(), 2u);
  start(kLockedIni);
  ASSERT_TRUE(locked());
  ASSERT_TRUE(trace->wait_for("output shown", 2));
  ASSERT_TRUE(sway->swaymsg({"output", "HEADLESS-2", "unplug"})) << "sway did not unplug the output";
  ASSERT_EQ(sway->outputs().size(), 1u);
  EXPECT_EQ(desktop_pixels(shot_until_black("one")), 0) << "the desktop shows on the output left";
  EXPECT_FALSE(sway->can_lock()) << "the session is no longer locked";
  unlock();
}

TEST_F(WaylandBackendTest, LockedOnTwoOutputsBothAreCoveredAndThePromptIsWholeOnTheFirst) {
  ASSERT_TRUE(sway->create_output());
  const std::vector<test::WaylandOutput> outputs = sway->outputs();
  ASSERT_EQ(outputs.size(), 2u);
  start(kLockedIni);
  ASSERT_TRUE(locked());
  EXPECT_EQ(desktop_pixels(shot_until_black("locked")), 0);
  ASSERT_TRUE(sway->key("space"));
  ASSERT_TRUE(prompt_shown(1));
  // The prompt is all that is not black: its box lies on the first output.
  auto box = [](const test::PngImage &s) {
    test::WaylandRect r{s.width, s.height, 0, 0};
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (s.at(x, y) != 0) {
          r.x = std::min(r.x, x), r.y = std::min(r.y, y);
          r.width = std::max(r.width, x + 1), r.height = std::max(r.height, y + 1);
        }
    return r;  // width and height: the right and bottom edges
  };
  const test::PngImage shot = shot_until("prompt", [&](const test::PngImage &s) { return box(s).width > 0; });
  const test::WaylandRect drawn = box(shot);
  ASSERT_GT(drawn.width, 0) << "no prompt on the screen";
  EXPECT_EQ(desktop_pixels(shot), 0) << "the desktop shows with the prompt";
  EXPECT_LE(drawn.width, outputs[0].width) << "the prompt reaches onto the second output";
  EXPECT_LE(drawn.height, outputs[0].height) << "the prompt is cut off at the bottom";
  EXPECT_GT(drawn.width - drawn.x, 100) << "the prompt is not whole";
  ASSERT_TRUE(sway->type("abc"));
  ASSERT_TRUE(sway->key("Return"));
  const auto code = saver->wait(seconds(10));
  ASSERT_TRUE(code) << "the saver did not end after the password";
  EXPECT_EQ(*code, 0);
}

// The compositor leaves a held key's repeat to the client: held, a key
// types again and again at the rate it names (sway: after 600 ms, 25 a
// second), and Backspace held clears what was typed.
TEST_F(WaylandBackendTest, AKeyHeldAtThePromptRepeats) {
  start(kLockedIni);
  ASSERT_TRUE(locked());
  ASSERT_TRUE(sway->key("space"));
  ASSERT_TRUE(prompt_shown(1));
  ASSERT_TRUE(sway->type("ab"));
  ASSERT_TRUE(sway->hold_key("c", milliseconds(1000)));
  // Without the repeat this would be "ababc": wrong.
  ASSERT_TRUE(sway->hold_key("BackSpace", milliseconds(1500)));
  ASSERT_TRUE(sway->type("abc"));
  ASSERT_TRUE(sway->key("Return"));
  const auto code = saver->wait(seconds(10));
  ASSERT_TRUE(code) << "the password typed after the held keys did not unlock";
  EXPECT_EQ(*code, 0);
}

TEST_F(WaylandBackendTest, ANoteLeftAtThePromptIsOnTheMessageBoardAfterTheUnlock) {
  start(kLockedIni);
  ASSERT_TRUE(locked());
  // Keys go where the focus is when they arrive, so each dialog is waited
  // for until it shows.
  ASSERT_TRUE(sway->key("space"));
  ASSERT_TRUE(prompt_shown(1));
  ASSERT_TRUE(sway->chord("alt", "l"));
  ASSERT_TRUE(prompt_shown(2)) << "no message dialog";
  ASSERT_TRUE(sway->type("Ann"));
  ASSERT_TRUE(sway->key("Tab"));
  ASSERT_TRUE(sway->type("back at 3"));
  ASSERT_TRUE(sway->key("Tab"));
  ASSERT_TRUE(sway->key("Return"));
  ASSERT_TRUE(trace->wait_for("dialog end", 1, {"id=105", "result=1"})) << "the message was not left";
  ASSERT_TRUE(trace->wait_for("dialog end", 1, {"id=2001", "result=2"})) << "the prompt did not close";
  ASSERT_TRUE(sway->key("space"));
  ASSERT_TRUE(prompt_shown(3)) << "no second prompt";
  ASSERT_TRUE(sway->type("abc"));
  ASSERT_TRUE(sway->key("Return"));
  ASSERT_TRUE(trace->wait_for("show", 1, {"caption=\"Orvanta: While you were out...\""})) << "no message board";
  const test::PngImage board = shot_until("board", [](const test::PngImage &s) {
    for (int y = 0; y < s.height; y += 4)
      for (int x = 0; x < s.width; x += 4)
        if (s.at(x, y) != 0 && s.at(x, y) != kDesktop) return true;
    return false;
  });
  EXPECT_FALSE(all_of(board, 0, 0, 0, board.width, board.height)) << "the message board is not on the screen";
  ASSERT_TRUE(sway->key("Return"));
  const auto code = saver->wait(seconds(10));
  ASSERT_TRUE(code) << "the saver did not end after the board";
  EXPECT_EQ(*code, 0);
}

TEST_F(WaylandBackendTest, KilledWhileLockedItLeavesTheSessionCoveredForTheNextSaverToLockAgain) {
  start(kLockedIni);
  ASSERT_TRUE(locked());
  // The process started is the guardian; the saver is its child.
  const auto started = guardian->wait_for("start", 1, {}, seconds(5));
  ASSERT_TRUE(started) << "the locked saver runs under no guardian";
  ASSERT_EQ(kill(static_cast<pid_t>(test::field_number(*started, "pid")), SIGKILL), 0);
  ASSERT_TRUE(guardian->wait_for("ended", 1, {"signal=9"}, seconds(5))) << guardian->text();
  // The compositor keeps the session locked and covered itself; a few
  // shots over a moment.
  for (int i = 0; i < 5; ++i) {
    const test::PngImage shot = sway->screenshot(dir + "/killed-" + std::to_string(i) + ".png");
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(desktop_pixels(shot), 0) << "the desktop shows after the kill, shot " << i;
    std::this_thread::sleep_for(milliseconds(100));
  }
  // A lock whose locker died goes to the next that asks: the saver the
  // guardian starts again locks, and its password unlocks.
  ASSERT_TRUE(trace->wait_for("lock held", 2, {}, seconds(10))) << "a saver started again did not lock";
  EXPECT_EQ(desktop_pixels(shot_until_black("again")), 0) << "the desktop shows under the second saver";
  unlock();
  EXPECT_TRUE(sway->can_lock()) << "the session is still locked after the password";
}

TEST_F(WaylandBackendTest, WhenTheCompositorGoesTheSaverEndsAndSaysWhy) {
  start(kLockedIni);
  ASSERT_TRUE(locked());
  sway->end_compositor();
  const auto code = saver->wait(seconds(10));
  ASSERT_TRUE(code) << "the saver runs on without a compositor";
  EXPECT_EQ(*code, 1);
  const auto lost = trace->wait_for("display lost", 1, {}, seconds(1));
  ASSERT_TRUE(lost) << "the trace does not say why";
  EXPECT_NE(lost->find("the session stays locked"), std::string::npos) << *lost;
}

TEST_F(WaylandBackendTest, WhereAnotherLockerHoldsTheSessionTheScreenSaysSoUntilTheSaverLocksItOnceFree) {
  ASSERT_TRUE(sway->hold_lock());
  start(kLockedIni);
  const auto refused = trace->wait_for("lock refused", 1, {}, seconds(10));
  ASSERT_TRUE(refused) << "the refusal was not traced";
  EXPECT_NE(refused->find("refused the session lock"), std::string::npos) << *refused;
  EXPECT_FALSE(saver->wait(milliseconds(300))) << "the saver ended when the lock was refused";
  // Once the other locker lets go, the saver asks again and locks the
  // session under its own password.
  ASSERT_TRUE(sway->release_lock()) << "the other locker did not end";
  ASSERT_TRUE(locked()) << "the saver did not lock the session once it was free\n" << trace->text();
  EXPECT_FALSE(sway->can_lock(milliseconds(500))) << "another locker locked the session";
  const std::string text = trace->text();
  EXPECT_EQ(text.find("refused by the compositor"), text.rfind("refused by the compositor"))
      << "each refusal of the lock asked again is traced\n"
      << text;
  unlock();
}

TEST_F(WaylandBackendTest, TheSleepLockIsLetGoOnlyOnceTheCompositorSaysTheSessionIsLocked) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  start(kLockedIni, {"XSS_SLEEP_LOCK_FD=" + std::to_string(fds[1])}, {fds[1]});
  close(fds[1]);
  // The read end sees the end of the pipe once the saver closes its copy.
  char byte;
  const auto deadline = steady_clock::now() + seconds(10);
  bool released = false;
  while (!released && steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    released = ::poll(&p, 1, 100) > 0 && read(fds[0], &byte, 1) == 0;
  }
  close(fds[0]);
  ASSERT_TRUE(released) << "the sleep lock was never let go";
  // The guardian holds it, and lets it go once the saver says the
  // compositor locked the session.
  ASSERT_TRUE(guardian->wait_for("sleep lock released", 1, {}, seconds(5))) << guardian->text();
  EXPECT_NE(trace->text().find("session lock detail=\"locked\""), std::string::npos) << trace->text();
  const std::string text = guardian->text();
  const auto held = text.find("locked pid="), released_at = text.find("sleep lock released");
  ASSERT_NE(released_at, std::string::npos) << text;
  ASSERT_NE(held, std::string::npos) << "let go before the compositor locked the session\n" << text;
  EXPECT_LT(held, released_at) << text;
  unlock();
}

TEST_F(WaylandBackendTest, SetupIsAWindowOfItsOwnThatAClickAndAKeyTickAndOkSaves) {
  start("", {}, {}, "/c");
  const std::optional<test::WaylandRect> at = shown_window("Orvanta Setup");
  ASSERT_TRUE(at) << "no setup window\n" << sway->swaymsg({"-t", "get_tree"}).value_or("");
  ASSERT_TRUE(trace->wait_for("show", 1, {"caption=\"Orvanta Setup\""}, seconds(5)));
  // Where the dialog's controls are, in its own pixels (as on X11): the
  // Mute box, the Shuffle box, OK.
  const int mute_x = at->x + 309, mute_y = at->y + 215, shuffle_y = at->y + 241;
  const test::PngImage before = shot_until("before", [&](const test::PngImage &s) {
    return s.width > mute_x + 12 && s.at(mute_x + 6, mute_y + 6) != kDesktop;
  });
  auto changed = [&](const test::PngImage &s, int x, int y) {
    for (int row = y; row < y + 12; ++row)
      for (int column = x; column < x + 12; ++column)
        if (s.at(column, row) != before.at(column, row)) return true;
    return false;
  };
  ASSERT_TRUE(sway->click(at->x + 314, at->y + 220));
  EXPECT_TRUE(
      changed(shot_until("mute", [&](const test::PngImage &s) { return changed(s, mute_x, mute_y); }), mute_x, mute_y))
      << "a click did not tick Mute";
  ASSERT_TRUE(sway->chord("alt", "f"));
  EXPECT_TRUE(changed(shot_until("shuffle", [&](const test::PngImage &s) { return changed(s, mute_x, shuffle_y); }),
                      mute_x, shuffle_y))
      << "Alt+F did not tick Shuffle";
  ASSERT_TRUE(sway->click(at->x + 330, at->y + 53));
  const auto code = saver->wait(seconds(10));
  ASSERT_TRUE(code) << "OK did not end the setup";
  EXPECT_EQ(*code, 1);
  EXPECT_TRUE(trace->wait_for("dialog end", 1, {"id=2003", "result=1"}, seconds(1)))
      << "the dialog did not end with OK";
  std::ifstream in(dir + "/prefix/drive_c/WINDOWS/CONTROL.INI", std::ios::binary);
  const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(ini.find("Mute=1\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Shuffle=1\r\n"), std::string::npos) << ini;
}

// A modal dialog of setup's keeps setup inert while it is up: a click on
// setup's OK does nothing until the dialog is gone.
TEST_F(WaylandBackendTest, SetupsPasswordDialogKeepsSetupInertUntilItCloses) {
  start("", {}, {}, "/c");
  const std::optional<test::WaylandRect> at = shown_window("Orvanta Setup");
  ASSERT_TRUE(at) << "no setup window";
  ASSERT_TRUE(trace->wait_for("show", 1, {"caption=\"Orvanta Setup\""}, seconds(5)));
  // Password Protected, then Set Password..., in the dialog's own pixels.
  ASSERT_TRUE(sway->click(at->x + 41, at->y + 370));
  ASSERT_TRUE(sway->click(at->x + 268, at->y + 370));
  const auto opened = trace->wait_for("dialog start", 2, {}, seconds(5));
  ASSERT_TRUE(opened) << "no password dialog";
  EXPECT_NE(opened->find("owner=\"Orvanta Setup\""), std::string::npos) << *opened;
  ASSERT_TRUE(trace->wait_for("show", 2, {}, seconds(5)));
  ASSERT_TRUE(sway->click(at->x + 330, at->y + 53));
  EXPECT_FALSE(saver->wait(milliseconds(500))) << "setup's OK worked under its modal dialog";
  EXPECT_FALSE(trace->wait_for("dialog end", 1, {"id=2003"}, milliseconds(1)));
  ASSERT_TRUE(sway->key("Escape"));
  ASSERT_TRUE(trace->wait_for("dialog end", 1, {}, seconds(5))) << "Escape did not close the password dialog";
  ASSERT_TRUE(sway->click(at->x + 330, at->y + 53));
  const auto code = saver->wait(seconds(10));
  ASSERT_TRUE(code) << "setup's OK did nothing after the dialog closed";
  EXPECT_EQ(*code, 1);
}

// A popup menu gets no shell window of its own, which would take the
// keyboard from the dialog: the system menu of setup's password dialog is
// drawn into the dialog's window, and the keys still reach it.
TEST_F(WaylandBackendTest, ADialogsSystemMenuIsDrawnInsideItsWindowAndKeepsTheKeyboard) {
  start("", {}, {}, "/c");
  const std::optional<test::WaylandRect> setup = shown_window("Orvanta Setup");
  ASSERT_TRUE(setup) << "no setup window";
  ASSERT_TRUE(sway->click(setup->x + 41, setup->y + 370));
  ASSERT_TRUE(sway->click(setup->x + 268, setup->y + 370));
  const std::optional<test::WaylandRect> at = shown_window("Change Password");
  ASSERT_TRUE(at) << "no password dialog";
  // Below the caption's left box, where the menu opens.
  const test::WaylandRect menu{at->x + 4, at->y + 26, 80, 40};
  auto same_as = [&](const test::PngImage &a, const test::PngImage &b) {
    for (int y = menu.y; y < menu.y + menu.height; ++y)
      for (int x = menu.x; x < menu.x + menu.width; ++x)
        if (a.at(x, y) != b.at(x, y)) return false;
    return true;
  };
  // Shown once its caption is: the active caption's navy.
  const test::PngImage before = shot_until("before", [&](const test::PngImage &s) {
    return s.width > menu.x + menu.width && s.at(at->x + 32, at->y + 11) == 0x000080;
  });
  ASSERT_TRUE(sway->chord("alt", "space"));
  const test::PngImage open = shot_until("open", [&](const test::PngImage &s) { return !same_as(s, before); });
  EXPECT_FALSE(same_as(open, before)) << "no system menu in the dialog's window";
  const auto now = sway->window_rect("Change Password");
  ASSERT_TRUE(now);
  EXPECT_EQ(now->width, at->width) << "the window changed size for the menu";
  ASSERT_TRUE(sway->key("Escape"));
  const test::PngImage closed = shot_until("closed", [&](const test::PngImage &s) { return same_as(s, before); });
  EXPECT_TRUE(same_as(closed, before)) << "Escape did not close the menu";
  ASSERT_TRUE(sway->key("Escape"));
  ASSERT_TRUE(trace->wait_for("dialog end", 1, {}, seconds(5))) << "a second Escape did not close the dialog";
}

}  // namespace
