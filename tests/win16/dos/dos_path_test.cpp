/*
 * Checks how the machine turns DOS paths into host paths and back. SetUp lays out files and two
 * links under a temporary prefix and then boots with three drives, after which the tests only put
 * questions to that machine. One group goes from DOS to host through host_path, another asks
 * locate for the canonical DOS spelling, and the last goes from host to DOS through dos_path_of.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "dos/dos_names.h"
#include "dos/machine.h"
#include "support/machine_fixture.h"

namespace {

class DosPathTest : public test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    make_file("drive_c/WINDOWS/win.ini", "[windows]\n");
    make_file("drive_c/Games/Long Folder Name/x.txt", "x");
    make_file("data/readme.txt", "r");
    // The first link leads to /tmp, outside the drive, and must be refused; the second leads back
    // into WINDOWS and must be followed.
    std::filesystem::create_symlink("/tmp", prefix() + "/drive_c/out");
    std::filesystem::create_symlink(prefix() + "/drive_c/WINDOWS", prefix() + "/drive_c/inner");
    // The d key is in lower case although the tests also say D:, and no_disc is a folder this
    // SetUp does not make.
    boot_with("[Drives]\nC=drive_c\nd=data\nE=no_disc\n[Types]\nE=cdrom\n");
    // Answers are compared as strings, so links in the prefix itself are resolved here first;
    // otherwise two spellings of one file would count as different.
    root_ = std::filesystem::canonical(prefix()).string() + "/";
  }
  win16::Machine &machine() { return win16::System::get().machine(); }
  std::string root_;
};

TEST_F(DosPathTest, DosPathsNameTheirHostFiles) {
  // The alias is taken from dos_name, so the test does not depend on how a long name is shortened.
  std::string games = "C:\\GAMES\\" + win16::dos::dos_name("Long Folder Name") + "\\X.TXT";
  struct Case {
    std::string dos;
    const char *host;  // under the prefix
  } cases[] = {
      {"C:\\WINDOWS\\WIN.INI", "drive_c/WINDOWS/win.ini"},
      {"c:/windows/win.ini", "drive_c/WINDOWS/win.ini"},
      {"C:\\windows\\..\\WINDOWS\\.\\Win.Ini", "drive_c/WINDOWS/win.ini"},
      {"C:\\..\\..\\WINDOWS\\WIN.INI", "drive_c/WINDOWS/win.ini"},
      {"C:WINDOWS\\WIN.INI", "drive_c/WINDOWS/win.ini"},
      {"\\WINDOWS\\WIN.INI", "drive_c/WINDOWS/win.ini"},
      {"WINDOWS\\WIN.INI", "drive_c/WINDOWS/win.ini"},
      {"C:\\WINDOWS\\", "drive_c/WINDOWS"},
      {"C:\\", "drive_c"},
      {"C:", "drive_c"},
      {"C:\\..", "drive_c"},
      {"D:\\README.TXT", "data/readme.txt"},
      {"d:readme.txt", "data/readme.txt"},
      {games, "drive_c/Games/Long Folder Name/x.txt"},
      // A file that is not there yet is made under its DOS name.
      {"C:\\WINDOWS\\newfile.txt", "drive_c/WINDOWS/NEWFILE.TXT"},
      {"C:\\WINDOWS\\LONGFILENAME.INI", "drive_c/WINDOWS/LONGFILE.INI"},
  };
  // A .. at the root stays there, so C:\..\..\WINDOWS\WIN.INI still ends in drive_c/WINDOWS. In a
  // new name the part before the dot is cut to eight characters: LONGFILENAME.INI becomes
  // LONGFILE.INI.
  for (const auto &c : cases) {
    auto host = machine().host_path(c.dos);
    ASSERT_TRUE(host.ok()) << c.dos << ": " << host.error();
    EXPECT_EQ(*host, root_ + c.host) << c.dos;
  }
}

TEST_F(DosPathTest, PathsThatNameNothingReachableFail) {
  const char *cases[] = {
      "Q:\\WIN.INI",              // no such drive
      "E:\\X.OA",                 // a drive whose folder is absent
      "C:\\NOWHERE\\X.TXT",       // a folder that is not there
      "C:\\WINDOWS\\WIN.INI\\X",  // a file used as a folder
      "C:\\WIN=DOWS\\X",          // a character DOS does not allow
      "C:\\WIN*\\WIN.INI",        // a wildcard outside a search
      "C:\\OUT\\X",               // a link that leads out of the drive
      "C:\\WINDOWS\\A[1].TXT",
  };
  for (const char *dos : cases) EXPECT_FALSE(machine().host_path(dos).ok()) << dos;
}

TEST_F(DosPathTest, ALinkInsideTheDriveIsFollowed) {
  auto host = machine().host_path("C:\\INNER\\WIN.INI");
  ASSERT_TRUE(host.ok()) << host.error();
  // Compared as files and not as strings, so the test holds whether the link is kept in the
  // returned path or resolved.
  EXPECT_TRUE(std::filesystem::equivalent(*host, prefix() + "/drive_c/WINDOWS/win.ini"));
}

TEST_F(DosPathTest, LocatingGivesTheCanonicalDosPath) {
  struct Case {
    const char *given;
    const char *dos;
  } cases[] = {
      {"c:/windows/../windows/win.ini", "C:\\WINDOWS\\WIN.INI"},
      {"\\windows\\system\\", "C:\\WINDOWS\\SYSTEM"},
      {"d:", "D:\\"},
  };
  // The canonical form is upper case with backslashes and has no trailing one, except at a root,
  // where d: becomes D:\.
  for (const auto &c : cases) {
    auto loc = machine().locate(c.given);
    ASSERT_TRUE(loc.ok()) << c.given << ": " << loc.error();
    EXPECT_EQ(loc->dos_path, c.dos) << c.given;
  }
}

TEST_F(DosPathTest, HostPathsInsideADriveHaveADosPath) {
  struct Case {
    std::string host;
    const char *dos;
  } cases[] = {
      {prefix() + "/drive_c/WINDOWS/win.ini", "C:\\WINDOWS\\WIN.INI"},
      {prefix() + "/data", "D:\\"},
      {prefix() + "/machine.ini", ""},
      {"/tmp", ""},
  };
  // An empty string means that no drive holds the path; machine.ini is under the prefix, but
  // beside the drive folders.
  for (const auto &c : cases) EXPECT_EQ(machine().dos_path_of(c.host), c.dos) << c.host;
}

}  // namespace
