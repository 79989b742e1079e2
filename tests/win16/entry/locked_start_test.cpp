// Which runs lock the screen, and where their guardian is: a saver run
// (Windows' switches for it, the whole command line compared without
// regard to case) whose section of control.ini says Passworded.
#include "entry/locked_start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder_test.h"

namespace {

namespace fs = std::filesystem;
using win16::entry::guardian_beside;
using win16::entry::is_saver_run;
using win16::entry::run_locks;

TEST(LockedStart, OnlyTheSaverSwitchesAsTheWholeCommandLineStartASaver) {
  const struct {
    const char *line;
    bool saver;
  } cases[] = {{"/s", true}, {"/S", true},    {"-s", true},   {"s", true},      {"S", true},       {"/c", false},
               {"", false},  {"/s x", false}, {" /s", false}, {"/save", false}, {"/c:1234", false}};
  for (const auto &c : cases) EXPECT_EQ(is_saver_run(c.line), c.saver) << '"' << c.line << '"';
}

class LockedStartMachine : public test::TempFolderTest {
 protected:
  std::string machine(const char *control_ini) {
    const fs::path windows = fs::path(dir_) / "prefix/drive_c/WINDOWS";
    fs::create_directories(windows);
    if (control_ini) std::ofstream(windows / "CONTROL.INI", std::ios::binary) << control_ini;
    return dir_ + "/prefix";
  }
};

TEST_F(LockedStartMachine, ASaverRunLocksWhenItsOwnSectionSaysPassworded) {
  const struct {
    const char *what;
    const char *ini;  // null: no control.ini
    const char *line;
    bool locks;
  } cases[] = {
      {"passworded", "[Screen Saver.Orvanta]\r\nPassworded=1\r\n", "/s", true},
      {"the section in another case", "[screen saver.ORVANTA]\r\nPassworded=1\r\n", "-S", true},
      {"setup of a passworded saver", "[Screen Saver.Orvanta]\r\nPassworded=1\r\n", "/c", false},
      {"not passworded", "[Screen Saver.Orvanta]\r\nPassworded=0\r\n", "/s", false},
      {"another saver's section", "[Screen Saver.Other]\r\nPassworded=1\r\n", "/s", false},
      {"no control.ini", nullptr, "/s", false},
  };
  for (const auto &c : cases) {
    fs::remove_all(fs::path(dir_) / "prefix");
    const std::string prefix = machine(c.ini);
    EXPECT_EQ(run_locks(c.line, "/opt/orvanta/orvanta", prefix), c.locks) << c.what;
  }
}

TEST_F(LockedStartMachine, TheGuardianIsTheExecutableBesideTheProgram) {
  const std::string program = dir_ + "/orvanta";
  EXPECT_EQ(guardian_beside(program, "orvanta-guardian"), "") << "none there";
  std::ofstream(dir_ + "/orvanta-guardian") << "#!/bin/sh\n";
  EXPECT_EQ(guardian_beside(program, "orvanta-guardian"), "") << "there, but not executable";
  chmod((dir_ + "/orvanta-guardian").c_str(), 0755);
  EXPECT_EQ(guardian_beside(program, "orvanta-guardian"), dir_ + "/orvanta-guardian");
  EXPECT_EQ(guardian_beside(program, ""), "") << "a back-end without a guardian";
}

}  // namespace
