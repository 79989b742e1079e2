// Two processes on one settings file, as the setup dialog saving while the
// saver runs: each keeps what it wrote, and a writer killed part way leaves
// a whole file behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "profile/profiles.h"
#include "profile_fixture.h"
#include "win16/profile.h"

namespace test {
namespace {

class ProfileProcessesTest : public ProfileTest {
 protected:
  // Runs body in a child process that ends as soon as it returns; the
  // child's copy of the system is the one it writes through.
  pid_t child(const std::function<void()> &body) {
    pid_t pid = fork();
    if (pid == 0) {
      // The folder notices of the parent's copy are not this process's.
      system().profiles().store().use_files(nullptr);
      body();
      _exit(0);
    }
    return pid;
  }

  static void write_keys(char prefix, int count) {
    for (int i = 0; i < count; ++i) {
      std::string key = prefix + std::to_string(i);
      WritePrivateProfileString("Keys", key.c_str(), "1", "shared.ini");
      // Each write goes to the disk, as far apart as two processes' writes can be.
      WritePrivateProfileString(nullptr, nullptr, nullptr, "shared.ini");
    }
  }

  int count_keys(const std::string &text, char prefix, int count) {
    int kept = 0;
    for (int i = 0; i < count; ++i)
      if (text.find(std::string("\r\n") + prefix + std::to_string(i) + "=1\r\n") != std::string::npos) ++kept;
    return kept;
  }
};

TEST_F(ProfileProcessesTest, TwoWritersOfOtherKeysKeepEveryKey) {
  put("shared.ini", "[Keys]\r\n");
  pid_t a = child([] { write_keys('a', 1000); });
  pid_t b = child([] { write_keys('b', 1000); });
  int status = 0;
  ASSERT_EQ(waitpid(a, &status, 0), a);
  ASSERT_EQ(waitpid(b, &status, 0), b);
  std::string text = bytes("shared.ini").value_or("");
  EXPECT_EQ(count_keys(text, 'a', 1000), 1000);
  EXPECT_EQ(count_keys(text, 'b', 1000), 1000);
}

TEST_F(ProfileProcessesTest, AWriterKilledPartWayLeavesTheOldFileOrAWholeNewOne) {
  // Long lines, so that the kill can fall inside the writing of one file.
  const std::string padding(4000, 'p');
  put("shared.ini", "[Keys]\r\n");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t writer = child([&] {
    for (int i = 0;; ++i) {
      std::string key = "k" + std::to_string(i);
      WritePrivateProfileString("Keys", key.c_str(), padding.c_str(), "shared.ini");
      WritePrivateProfileString(nullptr, nullptr, nullptr, "shared.ini");
      if (i == 20) (void)!write(ready[1], "x", 1);
    }
  });
  char x;
  ASSERT_EQ(read(ready[0], &x, 1), 1);
  kill(writer, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  close(ready[0]);
  close(ready[1]);

  // Every key from the first to the last the file holds, each whole.
  std::string text = bytes("shared.ini").value_or("");
  std::string expected = "[Keys]\r\n";
  for (int i = 0; expected.size() < text.size(); ++i) expected += "k" + std::to_string(i) + "=" + padding + "\r\n";
  EXPECT_GE(text.size(), 21 * padding.size());
  EXPECT_TRUE(text == expected) << "the file is not one a writer left whole: " << text.size() << " bytes";
}

}  // namespace
}  // namespace test
