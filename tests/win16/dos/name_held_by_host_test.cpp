// A name that DOS cannot see in a folder may still be held there on the
// host: by a link that leads out of the drive or nowhere, or by a special
// file. Making a file under that name must not reach through it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "dos/machine.h"
#include "support/machine_fixture.h"
#include "win16.h"

namespace {

class NameHeldByHostTest : public test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    make_file("outside.txt", "outside");
    make_dir("drive_c/WINDOWS");
    std::string windows = prefix() + "/drive_c/WINDOWS/";
    std::filesystem::create_symlink(prefix() + "/outside.txt", windows + "OUT.TXT");
    std::filesystem::create_symlink(prefix() + "/outside.txt", windows + "OUT.INI");
    std::filesystem::create_symlink(prefix() + "/made.txt", windows + "NOWHERE.TXT");
    ASSERT_EQ(mkfifo((windows + "PIPE.TXT").c_str(), 0600), 0);
    boot_with("[Drives]\nC=drive_c\n");
  }
  win16::Machine &machine() { return win16::System::get().machine(); }
};

TEST_F(NameHeldByHostTest, ANameHeldByWhatDosCannotSeeHasNoHostPath) {
  for (const char *dos : {"C:\\WINDOWS\\OUT.TXT", "C:\\WINDOWS\\NOWHERE.TXT", "C:\\WINDOWS\\PIPE.TXT"})
    EXPECT_FALSE(machine().host_path(dos).ok()) << dos;
}

TEST_F(NameHeldByHostTest, WritingThroughALinkOutOfTheDriveFails) {
  for (const char *mode : {"wb", "ab", "w+b"}) {
    EXPECT_EQ(dos_fopen("C:\\WINDOWS\\OUT.TXT", mode), nullptr) << mode;
    EXPECT_EQ(dos_fopen("C:\\WINDOWS\\NOWHERE.TXT", mode), nullptr) << mode;
  }
  EXPECT_EQ(read_file("outside.txt"), "outside");
  EXPECT_FALSE(exists("made.txt"));
}

TEST_F(NameHeldByHostTest, AProfileBehindALinkOutOfTheDriveIsNeitherReadNorWritten) {
  char out[16];
  GetPrivateProfileString("S", "k", "none", out, sizeof out, "out.ini");
  EXPECT_STREQ(out, "none");
  EXPECT_EQ(WritePrivateProfileString("S", "k", "1", "out.ini"), 0);
  EXPECT_EQ(read_file("outside.txt"), "outside");
}

}  // namespace
