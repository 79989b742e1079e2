/*
 * Tests that a system sees another running copy of its program through real processes. Each probe
 * is a child that boots on the fixture's prefix, tied to the test by two pipes: its output says
 * when it has booted, and closing its input lets it end. The tests then compare exit codes and the
 * instance handles seen on this side.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/headless_system.h"
#include "support/library_files.h"

extern char **environ;

namespace {

// A second process booting the same prefix, as another copy of a program.
class Probe {
 public:
  // On a failed pipe or spawn pid_ stays -1, which started() reports and why() explains from
  // error_.
  Probe(const std::string &prefix, const std::string &program, const char *mode) {
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) {
      error_ = errno;
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    // The child must not keep the write end of its own input: while any copy is open, it would
    // never read end of file and "hold" would not end.
    posix_spawn_file_actions_addclose(&actions, to_child[1]);
    posix_spawn_file_actions_addclose(&actions, from_child[0]);
    std::string path = test::built_file("instance_probe");
    std::vector<std::string> args = {path, prefix, program, mode};
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns the error number instead of setting errno.
    error_ = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
    if (error_ != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With the child's ends closed here, a probe that dies early gives line() an end of file
    // instead of a wait without end.
    close(to_child[0]);
    close(from_child[1]);
    stdin_ = to_child[1];
    stdout_ = fdopen(from_child[0], "r");
  }
  ~Probe() { finish(); }

  bool started() const { return pid_ > 0; }
  std::string why() const { return test::built_file("instance_probe") + ": " + std::strerror(error_); }
  // The first line the probe prints.
  std::string line() {
    char buf[64] = {};
    return stdout_ && std::fgets(buf, sizeof buf, stdout_) ? buf : "";
  }
  // Ends the probe's input and gives its exit code.
  int finish() {
    // Input is closed before the wait, since a holding probe exits only at end of file; the other
    // order would hang. Clearing pid_ makes a second call return -1 without waiting, so the
    // destructor does nothing after an explicit finish().
    if (stdin_ >= 0) close(stdin_);
    stdin_ = -1;
    if (stdout_) std::fclose(stdout_);
    stdout_ = nullptr;
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return code_;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::FILE *stdout_ = nullptr;
  int code_ = -1;
  int error_ = 0;
};

using PreviousInstanceTest = test::HeadlessSystemTest;

TEST_F(PreviousInstanceTest, ACopySeesTheOtherCopiesOfItsProgramOnly) {
  std::string prefix = temp_dir() + "/prefix";
  struct Case {
    std::string program;
    int code;  // 1: it saw a previous instance
  } cases[] = {
      {temp_dir() + "/test.exe", 1},
      {"/elsewhere/TEST.EXE", 1},  // the same program's name, from another folder
      {temp_dir() + "/other.exe", 0},
  };
  for (const auto &c : cases) {
    Probe probe(prefix, c.program, "check");
    ASSERT_TRUE(probe.started()) << probe.why();
    EXPECT_EQ(probe.finish(), c.code) << c.program;
  }
}

TEST_F(PreviousInstanceTest, ThePreviousInstanceIsThereWhileTheOtherCopyRuns) {
  EXPECT_EQ(system().previous_instance(), 0);
  {
    Probe probe(temp_dir() + "/prefix", temp_dir() + "/test.exe", "hold");
    ASSERT_TRUE(probe.started()) << probe.why();
    // The probe prints this after its boot, so reading it first keeps the question below from
    // racing with the boot.
    ASSERT_EQ(probe.line(), "ready\n");
    HINSTANCE previous = system().previous_instance();
    EXPECT_NE(previous, 0);
    EXPECT_NE(previous, system().program_instance());
    EXPECT_EQ(probe.finish(), 0);
  }
  // finish() has waited for the exit, so the other copy is certainly gone by now.
  EXPECT_EQ(system().previous_instance(), 0);
}

}  // namespace
