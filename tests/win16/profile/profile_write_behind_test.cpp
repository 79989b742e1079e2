// Writes wait in memory: reads see them at once, the file is rewritten
// when the flush comes due on the system's clock, at a write of three
// nulls, and on every way the process ends that the layer sees.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "profile/ini_store.h"
#include "profile_fixture.h"
#include "window/message_queue.h"
#include "win16/profile.h"

namespace test {
namespace {

class ProfileWriteBehindTest : public ProfileTest {
 protected:
  std::string read(const char *key) {
    char out[16];
    GetPrivateProfileString("S", key, "", out, sizeof out, "behind.ini");
    return out;
  }
  ino_t inode() {
    struct stat st {};
    stat(host("behind.ini").c_str(), &st);
    return st.st_ino;
  }
};

TEST_F(ProfileWriteBehindTest, ABurstOfWritesIsOneRewriteWhenTheFlushComesDue) {
  const std::string old = "[S]\r\nk=0\r\n";
  put("behind.ini", old);
  ino_t before = inode();
  for (int i = 1; i <= 500; ++i) {
    ASSERT_NE(WritePrivateProfileString("S", "k", std::to_string(i).c_str(), "behind.ini"), 0);
    ASSERT_EQ(read("k"), std::to_string(i)) << "a read sees the write at once";
  }
  EXPECT_EQ(disk_bytes("behind.ini"), old);

  // The flush is a deadline of the queue's waits: the clock stops there,
  // short of the end of the script's wait.
  script("wait 5000");
  system().queue().wait();
  EXPECT_EQ(backend().now_ms(), win16::profile::IniStore::kFlushDelayMs);
  EXPECT_EQ(disk_bytes("behind.ini"), "[S]\r\nk=500\r\n");
  EXPECT_NE(inode(), before);

  // The next change waits a whole delay from when it is made.
  ino_t flushed = inode();
  ASSERT_NE(WritePrivateProfileString("S", "j", "1", "behind.ini"), 0);
  EXPECT_EQ(system().profiles().next_flush(), 2 * win16::profile::IniStore::kFlushDelayMs);
  EXPECT_EQ(inode(), flushed);
}

TEST_F(ProfileWriteBehindTest, ThreeNullsWriteAtOnce) {
  put("behind.ini", "[S]\r\nk=0\r\n");
  ASSERT_NE(WritePrivateProfileString("S", "k", "1", "behind.ini"), 0);
  ASSERT_NE(WritePrivateProfileString("T", "t", "2", "other.ini"), 0);
  EXPECT_NE(WritePrivateProfileString(nullptr, nullptr, nullptr, "behind.ini"), 0);
  EXPECT_EQ(disk_bytes("behind.ini"), "[S]\r\nk=1\r\n");
  EXPECT_EQ(disk_bytes("other.ini"), "[T]\r\nt=2\r\n");
  EXPECT_FALSE(system().profiles().next_flush());
}

TEST_F(ProfileWriteBehindTest, EveryWayOutWritesTheChangesAndTracesTheRightCode) {
  struct Case {
    const char *name;
    std::function<void()> end;
    int exit_code;  // -1: ended by the signal
    const char *trace_line;
  };
  const Case cases[] = {
      {"exit() from a library", [] { std::exit(7); }, 7, " exit code=7\n"},
      {"the end of a run", [this] { system().terminate(3); }, 3, " exit code=3\n"},
      {"a termination signal at the next wait",
       [this] {
         raise(SIGTERM);
         system().queue().wait();
       },
       -1, " exit signal=15\n"},
  };
  for (const auto &c : cases) {
    std::remove(host("behind.ini").c_str());
    trace_text();  // nothing of this process's trace is left in a buffer to be written twice
    pid_t pid = fork();
    if (pid == 0) {
      WritePrivateProfileString("S", "k", c.name, "behind.ini");
      c.end();
      _exit(99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid) << c.name;
    if (c.exit_code < 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << c.name;
    } else {
      EXPECT_TRUE(WIFEXITED(status)) << c.name;
      EXPECT_EQ(WEXITSTATUS(status), c.exit_code) << c.name;
    }
    EXPECT_EQ(disk_bytes("behind.ini"), "[S]\r\nk=" + std::string(c.name) + "\r\n") << c.name;
    EXPECT_NE(trace_text().find(c.trace_line), std::string::npos) << c.name << ": " << trace_text();
  }
}

}  // namespace
}  // namespace test
