#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "profile/host_files.h"
#include "profile/profiles.h"
#include "profile_fixture.h"
#include "win16/profile.h"

namespace test {
namespace {

// Host file work that breaks where a full disk or a failing device would.
class FailingFiles : public win16::profile::HostFiles {
 public:
  enum class Step { HalfWrite, Flush };
  explicit FailingFiles(Step step) : step_(step) {}

 protected:
  ssize_t write_some(int fd, const char *data, size_t size) override {
    if (step_ != Step::HalfWrite) return HostFiles::write_some(fd, data, size);
    if (written_ == 0 && size > 1) {
      written_ = HostFiles::write_some(fd, data, size / 2);
      return written_;
    }
    errno = ENOSPC;
    return -1;
  }
  int flush_to_disk(int fd) override {
    if (step_ != Step::Flush) return HostFiles::flush_to_disk(fd);
    errno = EIO;
    return -1;
  }

 private:
  Step step_;
  ssize_t written_ = 0;
};

std::vector<std::string> names_in(const std::string &dir) {
  std::vector<std::string> names;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.' || (std::string(e->d_name) != "." && std::string(e->d_name) != ".."))
        names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

class ProfileFileSafetyTest : public ProfileTest {};

TEST_F(ProfileFileSafetyTest, AFailedRewriteLeavesTheOldFile) {
  struct Case {
    const char *name;
    FailingFiles::Step step;
  };
  const Case cases[] = {{"write fails half way", FailingFiles::Step::HalfWrite},
                        {"flush fails", FailingFiles::Step::Flush}};
  const std::string old = "[Screen Saver.Orvanta]\r\nMirror=C:\\WINDOWS\\\r\nCD=E:\\\r\nShuffle=1\r\n";
  for (const auto &c : cases) {
    put("control.ini", old);
    std::string dir = host("control.ini").substr(0, host("control.ini").rfind('/'));
    std::vector<std::string> before = names_in(dir);
    system().profiles().store().use_files(std::make_unique<FailingFiles>(c.step));

    EXPECT_EQ(WritePrivateProfileString("Screen Saver.Orvanta", "Mute", "1", "control.ini"), 0) << c.name;
    EXPECT_EQ(bytes("control.ini"), old) << c.name;
    EXPECT_EQ(names_in(dir), before) << c.name << ": a half-written file was left behind";
    char out[8];
    GetPrivateProfileString("Screen Saver.Orvanta", "Mute", "0", out, sizeof out, "control.ini");
    EXPECT_STREQ(out, "0") << c.name;
    system().profiles().store().use_files(nullptr);
  }
}

TEST_F(ProfileFileSafetyTest, AFileThatCannotBeReadIsNotOverwritten) {
  // A directory where the file should be: it can be neither read nor replaced.
  mkdir(host("dir.ini").c_str(), 0700);
  EXPECT_EQ(WritePrivateProfileString("S", "k", "v", "dir.ini"), 0);
  struct stat st;
  ASSERT_EQ(stat(host("dir.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(ProfileFileSafetyTest, PermissionsOfCreatedAndReplacedFiles) {
  umask(022);
  ASSERT_NE(WritePrivateProfileString("ScreenSaver", "Password", "X", "control.ini"), 0);
  struct stat st;
  ASSERT_EQ(stat(host("control.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << "a created settings file";

  put("shared.ini", "[S]\r\nk=1\r\n");
  chmod(host("shared.ini").c_str(), 0644);
  ASSERT_NE(WritePrivateProfileString("S", "k", "2", "shared.ini"), 0);
  ASSERT_EQ(stat(host("shared.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u) << "a replaced settings file";
}

TEST_F(ProfileFileSafetyTest, ALinkStaysALink) {
  put("real.ini", "[S]\r\nk=1\r\n");
  ASSERT_EQ(symlink(host("real.ini").c_str(), host("link.ini").c_str()), 0);
  ASSERT_NE(WritePrivateProfileString("S", "k", "2", "link.ini"), 0);
  struct stat st;
  ASSERT_EQ(lstat(host("link.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(bytes("real.ini"), "[S]\r\nk=2\r\n");
}

}  // namespace
}  // namespace test
