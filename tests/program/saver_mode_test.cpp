// Saver mode end to end: the program run headless on a machine of the
// test's own, checked through its trace, the player's record of calls,
// control.ini and the exit code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "support/saver_run.h"

namespace {

using test::SaverRun;

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Whether the saver window went before the run ended it (at the end of a
// run cut short every window goes anyway).
bool saver_hidden_while_running(const SaverRun &run) {
  std::string t = run.trace();
  // The leading space keeps the match to a whole event name after the time stamp. Offsets in the
  // one trace string stand for order in time, so the hide counts when it comes before the end
  // line, or when there is no end line.
  size_t end = t.find(" run ended=");
  size_t hide = t.find(" hide class=\"WindowsScreenSaverClass\"");
  return hide != std::string::npos && (end == std::string::npos || hide < end);
}

std::vector<std::string> boxes_shown(const SaverRun &run) {
  std::vector<std::string> out;
  // A box leaves a line when it opens and a "msgbox answer" line when it closes. Dropping the
  // answers makes the size of the result the number of boxes.
  for (const auto &l : run.trace_lines("msgbox"))
    if (l.rfind("msgbox answer", 0) != 0) out.push_back(l);
  return out;
}

TEST(SwitchTest, CommandLinesChooseTheMode) {
  // Of these lines only a lone s, in either case and with or without a slash or dash, starts the
  // saver. A second word, as in "/s 5", leads to setup, and so does no argument at all.
  struct Case {
    const char *line;
    bool saver;
  } cases[] = {{"/s", true},  {"-s", true}, {"s", true},   {"/S", true},    {"-S", true},    {"S", true},
               {"/c", false}, {"", false},  {"/x", false}, {"/s 5", false}, {"setup", false}};
  for (const auto &c : cases) {
    SaverRun run;
    run.cd_file("A.OA");
    // Esc ends a setup dialog with Cancel, and ends the saver.
    int code = run.run(c.line, "wait 100\nkey Esc\n");
    bool saw_saver = has(run.trace(), "show class=\"WindowsScreenSaverClass\"");
    EXPECT_EQ(saw_saver, c.saver) << "command line \"" << c.line << "\"";
    // The exit code tells the modes apart as well: 0 from the saver, 1 from setup, even when setup
    // is cancelled.
    EXPECT_EQ(code, c.saver ? 0 : 1) << "command line \"" << c.line << "\"";
  }
}

TEST(SaverModeTest, PlaysTheCatalogueInOrderAndEndsOnTheFirstKey) {
  SaverRun run;
  // The files are made out of name order, so the expected INTRO, STARS, WAVES cannot come from the
  // order of creation. The fourth opening shows the wrap back to the first entry.
  run.cd_file("WAVES.OA");
  run.cd_file("INTRO.OA");
  run.cd_file("STARS.OA");
  EXPECT_EQ(run.run("/s", "wait 1000\nkey Space\n"), 0);
  auto opened = run.opened();
  ASSERT_GE(opened.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(opened.begin(), opened.begin() + 4),
            (std::vector<std::string>{"E:\\INTRO.OA", "E:\\STARS.OA", "E:\\WAVES.OA", "E:\\INTRO.OA"}));
  auto calls = run.player_calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "OA_AUDIO 128");
  EXPECT_EQ(calls.back(), "OA_CLOSE") << "the end sequence closes the player once";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "OA_CLOSE"), 1);
  EXPECT_TRUE(has(run.trace(), "exit code=0"));
  // LastPlayed follows each start and stays at the last one.
  std::string ini = run.control_ini();
  // Play starts at entry 0 and goes round three entries, so the last index is the number of
  // openings less one, modulo 3: after 5 openings, 4 % 3 = 1, which is STARS.
  EXPECT_TRUE(has(ini, "[Screen Saver.Orvanta]\r\nLastPlayed=" + std::to_string((opened.size() - 1) % 3) + "\r\n"))
      << ini;
}

TEST(SaverModeTest, AMoveToTheRecordedPositionDoesNotEndTheSaverButOnePixelOffDoes) {
  SaverRun run;
  run.cd_file("A.OA");
  // The second move repeats the position of the first and must be ignored. The third comes after
  // two waits of 300 ms, which gives the 600 looked for in the trace below.
  EXPECT_EQ(run.run("/s", "move 0 0\nwait 300\nmove 0 0\nwait 300\nmove 1 0\nwait 300\n"), 0);
  auto hides = run.trace_lines("hide");
  ASSERT_EQ(hides.size(), 1u);
  std::string t = run.trace();
  // Ended by the third move, at 600 ms, not earlier.
  EXPECT_TRUE(has(t, "600 hide class=\"WindowsScreenSaverClass\"")) << t;
}

TEST(SaverModeTest, AKeyReleaseAloneDoesNotEndTheSaver) {
  SaverRun run;
  run.cd_file("A.OA");
  EXPECT_EQ(run.run("/s", "wait 100\nkeyup A\nwait 100\n"), 3) << "still running when the script ran out";
  // A plain count of hide lines would not do here, since the end of the script takes the window
  // down too.
  EXPECT_FALSE(saver_hidden_while_running(run));
}

TEST(SaverModeTest, SystemKeysEndTheSaverLikeAnyOther) {
  // Windows reports Alt and F10 as WM_SYSKEYDOWN, not WM_KEYDOWN, so they reach the saver by
  // another message than Space or Esc.
  for (const char *key : {"Alt", "F10"}) {
    SaverRun run;
    run.cd_file("A.OA");
    EXPECT_EQ(run.run("/s", std::string("wait 100\nkey ") + key + "\n"), 0) << key;
    EXPECT_EQ(run.trace_lines("hide").size(), 1u) << key;
  }
}

TEST(SaverModeTest, MergesTheMirrorWithTheCd) {
  SaverRun run;
  run.cd_file("B.OA", 102400 * 15);
  run.cd_file("A.OA");
  // A.OA is in both places and must be opened from the mirror. B.OA is on the CD alone and C.OA in
  // the mirror alone, and the merged list stays in name order.
  run.mirror_file("A.OA", 5);
  run.mirror_file("C.OA");
  // This Mirror value has no closing backslash and the one in the next test has; the paths opened
  // must come out with a single one either way.
  run.control_ini("[Screen Saver.Orvanta]\r\nMirror=C:\\MIRROR\r\n");
  run.run("/s", "wait 500\nkey Esc\n");
  auto opened = run.opened();
  ASSERT_GE(opened.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(opened.begin(), opened.begin() + 3),
            (std::vector<std::string>{"C:\\MIRROR\\A.OA", "E:\\B.OA", "C:\\MIRROR\\C.OA"}));
}

TEST(SaverModeTest, WithoutADiscOnlyTheMirrorPlays) {
  SaverRun run;
  run.cd_file("A.OA");
  run.remove_cd();
  run.mirror_file("M.OA");
  run.control_ini("[Screen Saver.Orvanta]\r\nMirror=C:\\MIRROR\\\r\n");
  run.run("/s", "wait 300\nkey Esc\n");
  auto opened = run.opened();
  ASSERT_FALSE(opened.empty());
  for (const auto &p : opened) EXPECT_EQ(p, "C:\\MIRROR\\M.OA");
}

TEST(SaverModeTest, SchedulerOrderFromTheStoredSettings) {
  // Play starts at the entry after LastPlayed, modulo the count: 4 with three files gives 5 % 3 =
  // 2, C.OA. Disabled entries are stepped over: from 0 with B and C off, 1 and 2 are skipped and D
  // plays, then 4 % 4 = 0 is A, then D again. A position below -1 starts at the first entry, as a
  // missing key does.
  struct Case {
    const char *name;
    const char *ini;
    std::vector<std::string> files;
    std::vector<std::string> first_opened;
  } cases[] = {
      {"LastPlayed 4 of three", "LastPlayed=4\r\n", {"A.OA", "B.OA", "C.OA"}, {"E:\\C.OA", "E:\\A.OA"}},
      {"entries 1 and 2 disabled",
       "LastPlayed=0\r\nB.OA=1\r\nC.OA=1\r\n",
       {"A.OA", "B.OA", "C.OA", "D.OA"},
       {"E:\\D.OA", "E:\\A.OA", "E:\\D.OA"}},
      {"a value of 256 leaves it enabled", "LastPlayed=0\r\nB.OA=256\r\n", {"A.OA", "B.OA"}, {"E:\\B.OA"}},
      {"a single entry again and again", "", {"A.OA"}, {"E:\\A.OA", "E:\\A.OA", "E:\\A.OA"}},
      {"a stored position below -1", "LastPlayed=-7\r\n", {"A.OA", "B.OA", "C.OA"}, {"E:\\A.OA", "E:\\B.OA"}},
      // Skipping past the top of the 16-bit range goes on as if it had not
      // wrapped: 32768 % 3 is C, disabled, and 32769 % 3 is A.
      {"skipping past 32767", "LastPlayed=32767\r\nC.OA=1\r\n", {"A.OA", "B.OA", "C.OA"}, {"E:\\A.OA", "E:\\B.OA"}},
      {"no key and no catalogue position yet", "", {"A.OA", "B.OA"}, {"E:\\A.OA", "E:\\B.OA"}},
      {"the CD key names a folder on the disc", "CD=E:\\SUB\\\r\n", {"SUB/X.OA", "A.OA"}, {"E:\\SUB\\X.OA"}},
  };
  for (const auto &c : cases) {
    SaverRun run;
    for (const auto &f : c.files) run.cd_file(f);
    run.control_ini(std::string("[Screen Saver.Orvanta]\r\n") + c.ini);
    run.run("/s", "wait 800\nkey Esc\n");
    auto opened = run.opened();
    // How many animations fit into the run is not fixed, so only the first few openings are
    // compared; this check also keeps the range below inside the vector.
    ASSERT_GE(opened.size(), c.first_opened.size()) << c.name;
    EXPECT_EQ(std::vector<std::string>(opened.begin(), opened.begin() + static_cast<long>(c.first_opened.size())),
              c.first_opened)
        << c.name;
  }
}

TEST(SaverModeTest, ShuffleNeverPlaysTheSameEntryTwiceInARow) {
  SaverRun run;
  for (const char *f : {"A.OA", "B.OA", "C.OA"}) run.cd_file(f);
  run.control_ini("[Screen Saver.Orvanta]\r\nShuffle=1\r\nMute=1\r\n");
  // Short animations give many changes of entry in 300 ms. The minimum of 20 openings below keeps
  // the comparison of neighbours from passing on a nearly empty list.
  run.player_yields(30);
  run.run("/s", "wait 300\nkey Esc\n");
  auto opened = run.opened();
  ASSERT_GE(opened.size(), 20u);
  for (size_t i = 1; i < opened.size(); ++i) EXPECT_NE(opened[i], opened[i - 1]) << "at " << i;
  EXPECT_EQ(run.player_calls().front(), "OA_AUDIO 0") << "muted";
}

// With shuffle on and no other entry enabled, the last one played plays
// again rather than the saver never starting anything.
TEST(SaverModeTest, ShuffleWithOnlyTheLastPlayedEntryEnabledPlaysItAgain) {
  SaverRun run;
  run.cd_file("A.OA");
  run.cd_file("B.OA");
  // LastPlayed=0 is A.OA and B.OA=1 disables the only other entry, so the rule against repeats has
  // nothing left to choose.
  run.control_ini("[Screen Saver.Orvanta]\r\nShuffle=1\r\nLastPlayed=0\r\nB.OA=1\r\n");
  run.player_yields(30);
  run.run("/s", "wait 200\nkey Esc\n");
  auto opened = run.opened();
  ASSERT_GE(opened.size(), 3u);
  for (const auto &p : opened) EXPECT_EQ(p, "E:\\A.OA");
}

TEST(SaverModeTest, EveryEntryDisabledPlaysNothingAndWritesNothing) {
  SaverRun run;
  run.cd_file("A.OA");
  run.cd_file("B.OA");
  std::string ini = "[Screen Saver.Orvanta]\r\nA.OA=1\r\nB.OA=1\r\n";
  run.control_ini(ini);
  EXPECT_EQ(run.run("/s", "wait 500\nkey Esc\n"), 0);
  EXPECT_TRUE(run.opened().empty());
  // Compared byte for byte: with no animation started, not even a LastPlayed key may appear.
  EXPECT_EQ(run.control_ini(), ini);
}

TEST(SaverModeTest, AMissingOrIncompletePlayerIsReportedOnce) {
  // The empty variant leaves no OA_VIDEO.DLL on the machine; each other one puts in the library
  // from its own folder of test players.
  for (const char *variant : {"", "no_OA_STOP", "no_OA_PAUSE", "no_OA_YIELD"}) {
    SaverRun run;
    run.cd_file("A.OA");
    run.player(variant);
    // The click answers the box. The wait after it gives later ticks time to show a second one,
    // which must not come, and Esc must then still end the saver normally.
    EXPECT_EQ(run.run("/s", "wait 300\nclick 1\nwait 300\nkey Esc\n"), 0) << variant;
    auto boxes = boxes_shown(run);
    ASSERT_EQ(boxes.size(), 1u) << variant << "\n" << run.trace();
    EXPECT_TRUE(has(boxes[0], "text=\"Error initializing the player\"")) << boxes[0];
    EXPECT_TRUE(has(boxes[0], "caption=\"Orvanta\"")) << boxes[0];
    EXPECT_TRUE(run.opened().empty()) << variant;
  }
}

TEST(SaverModeTest, AnEmptyCatalogueLoadsNoLibraryAndShowsNoBox) {
  SaverRun run;
  // With the player gone, an attempt to load it would bring up the error box, so the missing box
  // and the missing load line both show that none was made.
  run.player("");
  EXPECT_EQ(run.run("/s", "wait 300\nkey Esc\n"), 0);
  EXPECT_TRUE(boxes_shown(run).empty());
  EXPECT_TRUE(run.trace_lines("library load").empty());
}

TEST(SaverModeTest, MoreThanFiftyFilesKeepTheFirstFifty) {
  SaverRun run;
  for (int i = 0; i < 55; ++i) {
    char name[16];
    // Two digits make name order the same as number order, so F49.OA is the fiftieth entry.
    std::snprintf(name, sizeof name, "F%02d.OA", i);
    run.cd_file(name);
  }
  // 48 makes entry 49 the first to play, the last one kept. The next is 50 % 50 = 0, F00.OA; a
  // longer catalogue would go on to F50.OA.
  run.control_ini("[Screen Saver.Orvanta]\r\nLastPlayed=48\r\n");
  run.run("/s", "wait 400\nkey Esc\n");
  auto opened = run.opened();
  ASSERT_GE(opened.size(), 2u);
  EXPECT_EQ(opened[0], "E:\\F49.OA");
  EXPECT_EQ(opened[1], "E:\\F00.OA") << "the catalogue ends after fifty";
}

TEST(SaverModeTest, AMirrorTooLongForItsPathsIsRefused) {
  SaverRun run;
  // The folder has 3 + 120 = 123 characters. A backslash and A.OA bring that to 128, one more than
  // the 127 allowed below.
  std::string longdir = "C:\\" + std::string(120, 'D');
  run.control_ini("[Screen Saver.Orvanta]\r\nMirror=" + longdir + "\r\n");
  run.cd_file("A.OA");
  run.run("/s", "wait 200\nkey Esc\n");
  auto opened = run.opened();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened[0], "E:\\A.OA");
  for (const auto &p : opened) EXPECT_LE(p.size(), 127u);
}

TEST(SaverModeTest, ASecondCopyEndsAtOnce) {
  SaverRun run;
  run.cd_file("A.OA");
  // The first copy's player takes real time, so that it is still running.
  run.env("ORVANTA_TEST_PLAYER_YIELD_US", "200");
  // The first copy gets a trace file of its own, because run() writes the second copy's to
  // trace.txt and the check for no window must see that copy alone.
  int first = run.start("/s", "wait 200\nkey Esc\n", "first.txt");
  // Give the first copy the time to start.
  for (int i = 0; i < 200 && test::read_file(run.root() + "/first.txt").find("show") == std::string::npos; ++i)
    usleep(10000);
  int second = run.run("/s", "wait 100\nkey Esc\n");
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(run.trace_lines("show").empty()) << run.trace();
  EXPECT_EQ(run.wait_for(first), 0);
}

TEST(SaverModeTest, TheSleepLockIsLetGoOnceTheScreenIsCovered) {
  struct Case {
    const char *mode;
    bool covers;
  } cases[] = {{"/s", true}, {"/c", false}};
  for (const auto &c : cases) {
    SaverRun run;
    run.cd_file("A.OA");
    int lock = run.sleep_lock();
    ASSERT_GE(lock, 0);
    run.run(c.mode, "wait 500\nkey Esc\n");
    char byte;
    // A read from a pipe returns 0 only when its last write end is closed. start() has closed the
    // test's own copy, so what is left to show is that the program's is closed too. By now the
    // program has ended, which closes it in any case, so the trace has to tell when it happened.
    EXPECT_EQ(read(lock, &byte, 1), 0) << c.mode << ": the descriptor is closed, at the latest at the end";
    close(lock);
    std::string t = run.trace();
    size_t covered = t.find(" screen covered fd=3");
    EXPECT_EQ(covered != std::string::npos, c.covers) << c.mode << "\n" << t;
    // Let go while the saver still covers the screen, not at its end.
    if (c.covers) {
      EXPECT_LT(covered, t.find(" hide class=\"WindowsScreenSaverClass\"")) << t;
    }
  }
}

}  // namespace
