// The instance lock's files are the user's alone: no one else can hold
// them to keep a copy from starting or make it think another copy runs,
// nor plant a link that has the copy make a file where it points.
#include "kernel/instance_lock.h"
#include "support/temp_folder_test.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <string>

namespace {

class InstanceLockTest : public test::TempFolderTest {
 protected:
  std::string folder(const std::string &name, mode_t mode) {
    std::string path = dir_ + "/" + name;
    std::filesystem::create_directories(path);
    chmod(path.c_str(), mode);
    return path;
  }
};

TEST_F(InstanceLockTest, LocksLiveInTheRuntimeFolderOnlyWhenItIsTheUsersAlone) {
  std::string prefix = folder("prefix", 0700);
  std::string runtime = folder("run", 0700);
  std::filesystem::create_directory_symlink(runtime, dir_ + "/run_link");
  struct Case {
    std::string runtime_dir;
    bool in_runtime;
  } cases[] = {
      {runtime, true}, {folder("open_run", 0755), false}, {dir_ + "/run_link", false}, {dir_ + "/missing", false},
      {"run", false},  // not an absolute path
      {"", false},
  };
  for (const auto &c : cases) {
    std::string got = win16::instance_lock_folder(prefix, c.runtime_dir.c_str());
    std::string expected_start = c.in_runtime ? runtime + "/win16-" : prefix + "/locks";
    EXPECT_EQ(got.rfind(expected_start, 0), 0u) << c.runtime_dir << " gave " << got;
    struct stat st {};
    ASSERT_EQ(lstat(got.c_str(), &st), 0) << got;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << got;
  }
  EXPECT_EQ(win16::instance_lock_folder(prefix, nullptr), prefix + "/locks");
  EXPECT_NE(win16::instance_lock_folder(prefix, runtime.c_str()),
            win16::instance_lock_folder(folder("other_prefix", 0700), runtime.c_str()))
      << "two prefixes share their locks";
}

TEST_F(InstanceLockTest, ALinkAtALockNameIsNotFollowed) {
  std::string locks = folder("locks", 0700);
  std::filesystem::create_symlink(dir_ + "/made_by_lock", locks + "/TEST.lock");
  std::filesystem::create_symlink(dir_ + "/made_by_guard", locks + "/TEST.guard");
  win16::InstanceLock lock(locks, "TEST");
  EXPECT_FALSE(lock.others_running());
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/made_by_lock"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/made_by_guard"));
}

TEST_F(InstanceLockTest, ALockFileOfAnotherUserIsNotUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a file that belongs to another user";
  const passwd *nobody = getpwnam("nobody");
  if (!nobody) GTEST_SKIP() << "there is no user nobody to own the file";
  std::string locks = folder("locks", 0700);
  std::string file = locks + "/TEST.lock";
  int held = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(held, 0);
  ASSERT_EQ(fchown(held, nobody->pw_uid, nobody->pw_gid), 0);
  // Its owner holds it, as a running copy would.
  ASSERT_EQ(flock(held, LOCK_SH), 0);
  win16::InstanceLock lock(locks, "TEST");
  EXPECT_FALSE(lock.others_running());
  close(held);
}

// The system's daemon asks from outside whether the saver runs: its
// asking must tell a running copy, and must not look like a copy itself.
TEST_F(InstanceLockTest, AskingFromOutsideTellsARunningCopyAndCountsAsNone) {
  std::string locks = folder("locks", 0700);
  EXPECT_FALSE(win16::instance_running(locks, "TEST"));
  {
    win16::InstanceLock copy(locks, "TEST");
    EXPECT_TRUE(win16::instance_running(locks, "TEST"));
    EXPECT_FALSE(copy.others_running()) << "the asking counted as a second copy";
    EXPECT_FALSE(win16::instance_running(locks, "OTHER"));
  }
  EXPECT_FALSE(win16::instance_running(locks, "TEST"));
  EXPECT_FALSE(win16::instance_running("", "TEST"));
}

TEST_F(InstanceLockTest, AProgramsLockIsNamedAsItsModule) {
  for (auto [path, name] :
       {std::pair{"/usr/bin/orvanta", "ORVANTA"}, std::pair{"C:\\WINDOWS\\ORVANTA.SCR", "ORVANTA"},
        std::pair{"/opt/x/win16-demo", "WIN16-DEMO"}, std::pair{"/a/b.c/sa ver", "SAVER"}, std::pair{"/a/", ""}})
    EXPECT_EQ(win16::instance_lock_name(path), name) << path;
}

}  // namespace
