// The shell in-process: the F1 hook, the saver window's refusals, its
// timer failure and its ticks' early stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "playback/catalogue.h"
#include "playback/player_library.h"
#include "playback/settings.h"
#include "playback/scheduler.h"
#include "playback/shared_strings.h"
#include "shell/shell.h"
#include "support/headless_system.h"
#include "win16/resource_table.h"

// The program's own resource table, given to the test system so that LoadString finds the real
// strings.
extern "C" const Win16ResourceTable win16_module_resources;

namespace {

namespace fs = std::filesystem;

// Runs the shell's functions inside the test process on a headless system. The shell keeps its
// state in globals, which outlive a test, so SetUp puts back the ones the tests depend on.
class ShellTest : public test::HeadlessSystemTest {
 protected:
  const Win16ResourceTable *resources() const override { return &win16_module_resources; }
  void SetUp() override {
    // The base class boots the system first; the instance handle and the string loaded below come
    // from it.
    HeadlessSystemTest::SetUp();
    programInstance = system().program_instance();
    saverWindow = 0;
    playbackState = Start;
    LoadString(programInstance, IDS_SECTIONNAME, SectionName, sizeof SectionName);
    // Must follow LoadString: the message is registered under the section name just read, and the
    // F1 test looks for this number in the queue.
    helpMessage = RegisterWindowMessage(SectionName);
  }
  void TearDown() override {
    // The player library was loaded through the running system, so it is let go before that system
    // is shut down.
    UnloadPlayerLibrary(&thePlayer);
    HeadlessSystemTest::TearDown();
  }
  std::string prefix() { return temp_dir() + "/prefix"; }
  // The machine has a CD-ROM drive E: with three animations.
  void prepare_prefix(const std::string &prefix) override {
    // The CD folder lies beside the prefix, directly under temp_dir(), where the rescan test finds
    // it again to delete it.
    std::string root = fs::path(prefix).parent_path();
    fs::create_directories(root + "/cd");
    for (int i = 0; i < 3; ++i) std::ofstream(root + "/cd/A" + std::to_string(i) + ".OA") << "x";
    std::ofstream(prefix + "/machine.ini") << "[Drives]\r\nC=drive_c\r\nE=" << root << "/cd\r\n[Types]\r\nE=cdrom\r\n";
  }
  void test_player(int yields) {
    fs::copy_file(std::string(ORVANTA_BUILD_DIR) + "/test_players/full/OA_VIDEO.DLL",
                  prefix() + "/drive_c/WINDOWS/SYSTEM/OA_VIDEO.DLL", fs::copy_options::overwrite_existing);
    // The player is loaded into this process, so it is set up through the process's own
    // environment, before the saver window is made.
    setenv("ORVANTA_TEST_PLAYER_YIELDS", std::to_string(yields).c_str(), 1);
    setenv("ORVANTA_TEST_PLAYER_LOG", (temp_dir() + "/player.log").c_str(), 1);
  }
  int opens() {
    std::ifstream in(temp_dir() + "/player.log");
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.rfind("OA_OPEN", 0) == 0;
    return n;
  }
};

LRESULT CALLBACK Plain(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 99) return 0;
  return DefWindowProc(h, m, w, l);
}

// The key is addressed two levels below the top-level window, so the hook has to climb past the
// child to find where to post.
TEST_F(ShellTest, F1InADialogBecomesTheHelpMessageForItsTopLevelWindow) {
  WNDCLASS wc{};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = "Top";
  RegisterClass(&wc);
  HWND top = CreateWindow("Top", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
  HWND child = CreateWindow("Top", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 0, 0, nullptr);
  HWND grandchild = CreateWindow("Top", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child, 0, 0, nullptr);
  // A result of 1 means the hook has taken the key, 0 that the dialog still gets it. Only the
  // first case posts a help message.
  struct Case {
    const char *what;
    int code;
    MSG msg;
    LRESULT result;
    HWND posted_to;
  } cases[] = {
      {"F1 in a control", MSGF_DIALOGBOX, {grandchild, WM_KEYDOWN, VK_F1, 0, 0, {}}, 1, top},
      {"F1 in a message box", MSGF_MESSAGEBOX, {grandchild, WM_KEYDOWN, VK_F1, 0, 0, {}}, 0, 0},
      {"another key", MSGF_DIALOGBOX, {grandchild, WM_KEYDOWN, VK_F2, 0, 0, {}}, 0, 0},
      {"F1 addressed to no window", MSGF_DIALOGBOX, {0, WM_KEYDOWN, VK_F1, 0, 0, {}}, 0, 0},
      {"F1 addressed to a window that is gone", MSGF_DIALOGBOX, {0x7777, WM_KEYDOWN, VK_F1, 0, 0, {}}, 0, 0},
  };
  for (auto &c : cases) {
    // The queue is emptied first, so that a help message found afterwards comes from this case and
    // not an earlier one.
    MSG drain;
    while (PeekMessage(&drain, 0, 0, 0, PM_REMOVE)) DispatchMessage(&drain);
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(c.code, 0, reinterpret_cast<LPARAM>(&c.msg)), c.result) << c.what;
    MSG posted;
    bool found = PeekMessage(&posted, 0, helpMessage, helpMessage, PM_REMOVE);
    EXPECT_EQ(found, c.posted_to != 0) << c.what;
    if (found) {
      EXPECT_EQ(posted.hwnd, c.posted_to) << c.what;
    }
  }
}

TEST_F(ShellTest, TheSaverIgnoresTheScreenSaveAndCloseCommands) {
  ASSERT_TRUE(CreateSaverWindow(programInstance, 0));
  SendMessage(saverWindow, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  SendMessage(saverWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(saverWindow));
  EXPECT_EQ(trace_text().find("syscommand"), std::string::npos);
}

TEST_F(ShellTest, ASecondSaverWindowIsRefusedWhileAnotherCopyRuns) {
  // The second argument stands for an earlier instance; any other test here passes 0. A refusal
  // must leave saverWindow at 0.
  EXPECT_FALSE(CreateSaverWindow(programInstance, 0x55));
  EXPECT_EQ(saverWindow, 0);
}

TEST_F(ShellTest, WithoutATimerTheSaverSaysSoAndStaysBlack) {
  // A working player is installed, so that no openings at the end can only mean that no tick ran.
  test_player(5);
  // Windows 3.1 had sixteen timers for the whole system; take them all.
  WNDCLASS wc{};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = "Hog";
  RegisterClass(&wc);
  HWND hog = CreateWindow("Hog", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  // With a period of a minute none of these timers fires during the 500 ms of the script.
  for (UINT i = 1; i <= 16; ++i) ASSERT_TRUE(SetTimer(hog, i, 60000, nullptr));
  script("click 1\nwait 500\n");
  // The script can end the run while CreateSaverWindow is still at work, which arrives here as
  // RunEnded. It is caught so that the trace and the window can still be checked.
  try {
    CreateSaverWindow(programInstance, 0);
  } catch (const test::RunEnded &) {
  }
  std::string t = trace_text();
  EXPECT_NE(t.find("msgbox caption=\"Orvanta\" text=\"Error Initializing Timer\" buttons=\"OK\" icon=\"none\""),
            std::string::npos)
      << t;
  ASSERT_TRUE(IsWindow(saverWindow));
  EXPECT_EQ(opens(), 0) << "no tick, nothing plays";
}

TEST_F(ShellTest, WaitingInputStopsATickAfterOneStep) {
  test_player(1);  // each animation ends at its first yield: two steps each
  ASSERT_TRUE(CreateSaverWindow(programInstance, 0));
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  // Sending the timer message runs one whole tick at once, without waiting for the clock. The
  // queue was emptied just before, since waiting input would cut the tick short.
  SendMessage(saverWindow, WM_TIMER, SAVER_TIMER_ID, 0);
  int full_tick = opens();
  EXPECT_EQ(full_tick, 250) << "500 steps, two for each animation";
  // A key release and a mouse move where the cursor rests end nothing, but
  // they stop the tick.
  for (UINT msg : {WM_KEYUP, WM_MOUSEMOVE}) {
    int before = opens();
    // Posted, not sent: the message has to lie in the queue while the tick below runs.
    PostMessage(saverWindow, msg, 0, 0);
    SendMessage(saverWindow, WM_TIMER, SAVER_TIMER_ID, 0);
    // A single step can open at most one animation, against 250 in a full tick.
    EXPECT_LE(opens() - before, 1) << "message " << msg;
    // The tick may only look at the waiting message. It must still be there to be taken out and
    // dispatched, and the window must survive that.
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    DispatchMessage(&m);
  }
  EXPECT_TRUE(IsWindow(saverWindow));
}

// A scan after the disc went finds no help file there, and keeps no path
// to the one the earlier scan found.
TEST_F(ShellTest, ARescanWithoutTheDiscForgetsItsHelpFile) {
  std::string cd = temp_dir() + "/cd";
  std::ofstream(cd + "/OABROWSE.HLP") << "help";
  LoadSharedStrings();
  LoadSettingsAndCatalogue();
  // The path has the lower-case spelling, not that of the file on the disc. The count of 3 below
  // shows that the help file is not taken for an animation.
  EXPECT_STREQ(theSettings.browseHelpPath, "E:\\oabrowse.hlp");
  EXPECT_EQ(theCatalogue.count, 3);
  fs::remove_all(cd);
  LoadSettingsAndCatalogue();
  EXPECT_STREQ(theSettings.browseHelpPath, "");
  EXPECT_EQ(theCatalogue.count, 0);
}

}  // namespace
