// Setup mode end to end: the setup dialog run headless on a machine of the
// test's own, its OK and Cancel, and the copies and deletions of the
// hard-disk mirror, checked through the trace, control.ini and the files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "support/saver_run.h"

namespace {

namespace fs = std::filesystem;
using test::SaverRun;

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

std::vector<std::string> questions(const SaverRun &run) {
  std::vector<std::string> out;
  for (const auto &l : run.trace_lines("msgbox"))
    if (l.rfind("msgbox answer", 0) != 0) out.push_back(l.substr(l.find("text=")));
  return out;
}

class SetupModeTest : public ::testing::Test {
 protected:
  SetupModeTest() {
    run.cd_file("STARS.OA", 15 * 102400);
    run.cd_file("WAVES.OA", 3 * 102400);
    run.cd_file("INTRO.OA", 0);
    run.control_ini(ini);
  }
  std::string mirror(const std::string &name) { return run.prefix() + "/drive_c/MIRROR/" + name; }
  const std::string ini = "; kept\r\n[Screen Saver.Orvanta]\r\nMirror=C:\\MIRROR\\\r\nMute=1\r\nWAVES.OA=1\r\n";
  SaverRun run;
};

TEST_F(SetupModeTest, OkWritesTheSettingsAndCancelWritesNothing) {
  // Shuffle on, Mute off, password protection on, INTRO disabled, WAVES
  // enabled by a double-click.
  EXPECT_EQ(run.run("/c", "click 1006\nclick 1007\nclick 125\nselect 1002 0\nclick 1008\ndblclick 1002 2\nclick 1\n"),
            1);
  EXPECT_EQ(run.control_ini(),
            "; kept\r\n[Screen Saver.Orvanta]\r\nMirror=C:\\MIRROR\\\r\nCD=E:\\\r\nShuffle=1\r\nPassworded=1\r\n"
            "INTRO.OA=1\r\n");
  SaverRun cancelled;
  cancelled.cd_file("STARS.OA");
  cancelled.control_ini(ini);
  EXPECT_EQ(cancelled.run("/c", "click 1006\nclick 125\nselect 1002 0\nclick 1008\nclick 2\n"), 1);
  EXPECT_EQ(cancelled.control_ini(), ini);
  EXPECT_TRUE(cancelled.trace_lines("profile").empty()) << cancelled.trace();
}

TEST_F(SetupModeTest, TransfersAskLastLineFirstAndDoWhatTheAnswersSay) {
  // In the mirror: STARS (unmarked below, so offered for deletion) and a
  // copy of nothing on the CD (ONLY.OA, unmarked too).
  run.mirror_file("STARS.OA", 15 * 102400);
  run.mirror_file("ONLY.OA", 7);
  // The list: INTRO (CD), STARS (HD), WAVES (CD), then ONLY (HD), found in
  // the mirror alone. Mark INTRO and WAVES, unmark STARS and ONLY; answer
  // ONLY yes, WAVES yes, STARS no, INTRO yes.
  EXPECT_EQ(run.run("/c",
                    "select 1002 0\nclick 1009\nselect 1002 1\nclick 1009\nselect 1002 2\nclick 1009\n"
                    "select 1002 3\nclick 1009\nclick 1\nclick 6\nclick 6\nclick 7\nclick 6\n"),
            1);
  EXPECT_EQ(questions(run), (std::vector<std::string>{
                                "text=\"Are you sure you wish to delete ONLY.OA (0.0Mb) from the hard drive?\" "
                                "buttons=\"YESNO\" icon=\"none\"",
                                "text=\"Are you sure you wish to copy file WAVES.OA (0.3Mb) to the hard drive?\" "
                                "buttons=\"YESNO\" icon=\"none\"",
                                "text=\"Are you sure you wish to delete STARS.OA (1.5Mb) from the hard drive?\" "
                                "buttons=\"YESNO\" icon=\"none\"",
                                "text=\"Are you sure you wish to copy file INTRO.OA (0.0Mb) to the hard drive?\" "
                                "buttons=\"YESNO\" icon=\"none\"",
                            }));
  EXPECT_EQ(fs::file_size(mirror("WAVES.OA")), 3u * 102400);
  EXPECT_TRUE(fs::exists(mirror("STARS.OA"))) << "answered No";
  EXPECT_FALSE(fs::exists(mirror("ONLY.OA")));
  ASSERT_TRUE(fs::exists(mirror("INTRO.OA")));
  EXPECT_EQ(fs::file_size(mirror("INTRO.OA")), 0u) << "a file of zero bytes is copied empty";
  EXPECT_FALSE(fs::exists(mirror("~ORVCOPY.TMP")));
}

TEST_F(SetupModeTest, MarksThatMatchTheDiskAskNothingAndNoAnswersChangeNothing) {
  run.mirror_file("STARS.OA", 15 * 102400);
  EXPECT_EQ(run.run("/c", "click 1\n"), 1);
  EXPECT_TRUE(questions(run).empty()) << run.trace();
  SaverRun declined;
  declined.cd_file("A.OA");
  declined.mirror_file("B.OA");
  declined.control_ini(ini);
  EXPECT_EQ(declined.run("/c", "select 1002 0\nclick 1009\nselect 1002 1\nclick 1009\nclick 1\nclick 7\nclick 7\n"), 1);
  EXPECT_EQ(questions(declined).size(), 2u);
  EXPECT_FALSE(fs::exists(declined.prefix() + "/drive_c/MIRROR/A.OA"));
  EXPECT_TRUE(fs::exists(declined.prefix() + "/drive_c/MIRROR/B.OA"));
}

TEST_F(SetupModeTest, AFailedDeleteIsReportedWithTheFullPath) {
  run.mirror_file("STARS.OA", 10);
  chmod(mirror("STARS.OA").c_str(), 0444);  // read-only, which DOS will not delete
  EXPECT_EQ(run.run("/c", "select 1002 1\nclick 1009\nclick 1\nclick 6\nclick 1\n"), 1);
  auto q = questions(run);
  ASSERT_EQ(q.size(), 2u) << run.trace();
  EXPECT_EQ(q[1], "text=\"Error deleting C:\\\\MIRROR\\\\STARS.OA\" buttons=\"OK\" icon=\"none\"");
  EXPECT_TRUE(fs::exists(mirror("STARS.OA")));
}

TEST_F(SetupModeTest, ACopyThatFailsPartWayLeavesNothingInTheMirror) {
  // The disk takes only 1 MB of the 1.5 MB file.
  run.file_size_limit(1 << 20);
  EXPECT_EQ(run.run("/c", "select 1002 1\nclick 1009\nclick 1\nclick 6\n"), 1);
  EXPECT_FALSE(fs::exists(mirror("STARS.OA")));
  EXPECT_FALSE(fs::exists(mirror("~ORVCOPY.TMP")));
  EXPECT_EQ(questions(run).size(), 1u) << "a failed copy is not reported";
  // With the mark cleared, a second setup offers nothing to delete.
  SaverRun again;
  again.cd_file("STARS.OA", 15 * 102400);
  again.control_ini(ini);
  EXPECT_EQ(again.run("/c", "click 1\n"), 1);
  EXPECT_TRUE(questions(again).empty());
}

TEST_F(SetupModeTest, ACopyFromAMissingDiscOrIntoAMissingFolderFailsQuietly) {
  fs::remove_all(run.prefix() + "/drive_c/MIRROR");
  EXPECT_EQ(run.run("/c", "select 1002 1\nclick 1009\nclick 1\nclick 6\n"), 1);
  EXPECT_EQ(questions(run).size(), 1u) << run.trace();
  EXPECT_TRUE(has(run.trace(), "exit code=1"));
}

TEST_F(SetupModeTest, HelpAndF1OpenTheGuide) {
  for (const char *ask : {"click 1016\n", "key F1\n", "select 1002 0\nkey F1\n"}) {
    SaverRun r;
    r.cd_file("A.OA");
    // Help takes the activation, so the run ends there.
    EXPECT_EQ(r.run("/c", ask), 3) << ask;
    EXPECT_TRUE(has(r.trace(), "help file=\"C:\\\\WINDOWS\\\\OAGUIDE.HLP\" command=3 data=0")) << ask << r.trace();
  }
}

}  // namespace
