// The machine starts only on folders that no one but the user can change:
// what it loads from them runs as the user, and machine.ini in the prefix
// says where the drives are.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backend/headless/headless_backend.h"
#include "support/machine_fixture.h"

extern char **environ;

namespace {

// Tests lay out folders with make() and hand them to boot_refusal(), which starts a system over
// them in place of the fixture's own and turns a refusal into its text.
class PrefixTrustTest : public test::MachineTest {
 protected:
  // Boots over a prefix; the error line, or empty when it started.
  std::string boot_refusal(const std::string &prefix, const std::string &program) {
    win16::SystemConfig config;
    config.prefix = prefix;
    config.program_path = program;
    try {
      win16::System::boot(std::make_unique<win16::backend::HeadlessBackend>(), std::move(config));
    } catch (const win16::StartRefused &refused) {
      // A refusal leaves no system at all, not even the one that ran before the call.
      EXPECT_EQ(win16::System::current(), nullptr);
      return refused.what();
    }
    return "";
  }
  void make(const std::string &path, mode_t mode) {
    std::filesystem::create_directories(path);
    // chmod sets the exact mode, which the umask would cut down if it were given at creation. Only
    // the last folder of the path gets it; parents made on the way keep the default. The assertion
    // ends make() alone, so the calling test goes on.
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
  }
};

TEST_F(PrefixTrustTest, AFolderOthersCanWriteIsRefused) {
  // Each case changes the mode of one folder in a layout that would otherwise start, so the
  // refusal can only come from that folder. Modes 0770 and 0775 let the group write, 0757 and 0777
  // let anyone. Mode 01777 starts because its sticky bit keeps users from removing or renaming
  // what others own, as in /tmp.
  struct Case {
    const char *what;
    std::function<void(const std::string &base)> lay_out;  // the prefix is base/p, the program base/bin/prog
    std::string refused;                                   // what the line names; empty: it starts
  } cases[] = {
      {"a private prefix", [](const std::string &) {}, ""},
      {"a group-writable prefix", [&](const std::string &b) { make(b + "/p", 0770); }, "the prefix folder"},
      {"a prefix anyone can write", [&](const std::string &b) { make(b + "/p", 0757); }, "the prefix folder"},
      {"a folder above anyone can write", [&](const std::string &b) { make(b, 0777); }, "(above the prefix folder"},
      {"a folder above anyone can add to but only owners take from", [&](const std::string &b) { make(b, 01777); }, ""},
      {"a group-writable system directory", [&](const std::string &b) { make(b + "/p/drive_c/WINDOWS/SYSTEM", 0775); },
       "the system directory"},
      {"a Windows directory anyone can write", [&](const std::string &b) { make(b + "/p/drive_c/WINDOWS", 0777); },
       "the Windows directory"},
      {"a drive C: anyone can write", [&](const std::string &b) { make(b + "/p/drive_c", 0777); },
       "(above the Windows directory"},
      {"a program folder anyone can write", [&](const std::string &b) { make(b + "/bin", 0777); },
       "the program's folder"},
  };
  int n = 0;
  for (const auto &c : cases) {
    // The number gives each case a fresh folder, so no modes or files are left over from the one
    // before.
    std::string base = temp_dir() + "/case" + std::to_string(n++);
    make(base + "/p", 0700);
    make(base + "/bin", 0755);
    // This comes after the two calls above so that a case can override the modes they set.
    c.lay_out(base);
    // The file bin/prog is never made: the check concerns the folder it would be in.
    std::string line = boot_refusal(base + "/p", base + "/bin/prog");
    if (c.refused.empty()) {
      EXPECT_EQ(line, "") << c.what;
      continue;
    }
    EXPECT_NE(line.find(c.refused), std::string::npos) << c.what << ": " << line;
    EXPECT_NE(line.find("written by others"), std::string::npos) << c.what << ": " << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << c.what << ": " << line;
    // The exact match leaves out the "(above the prefix folder" case. A missing machine.ini shows
    // that the refusal came before anything was written to the prefix.
    if (c.refused == "the prefix folder") {
      EXPECT_FALSE(std::filesystem::exists(base + "/p/machine.ini")) << c.what << ": the prefix was used";
    }
  }
}

// A prefix in a shared folder that another user made first: they could
// put a player library in its system directory for the saver to run.
TEST_F(PrefixTrustTest, AFolderOfAnotherUserIsRefused) {
  // Giving a folder to another user with chown takes root's rights.
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a folder that belongs to another user";
  const passwd *nobody = getpwnam("nobody");
  if (!nobody) GTEST_SKIP() << "there is no user nobody to own the folder";
  int n = 0;
  // The first pass gives away the prefix itself, the second only the system directory deep inside
  // it.
  for (const char *owned : {"p", "p/drive_c/WINDOWS/SYSTEM"}) {
    std::string base = temp_dir() + "/case" + std::to_string(n++);
    make(base + "/" + owned, 0755);
    // In the second pass p was made as a parent, with a mode that depends on the umask. At 0755
    // neither folder can be written by others, which leaves the owner as the only ground for
    // refusal.
    make(base + "/p", 0755);
    ASSERT_EQ(chown((base + "/" + owned).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    std::string line = boot_refusal(base + "/p", "");
    EXPECT_NE(line.find("belongs to another user (uid " + std::to_string(nobody->pw_uid) + ")"), std::string::npos)
        << owned << ": " << line;
  }
}

// The real program runs as a child process, because its exit status and its error output are what
// is checked.
TEST_F(PrefixTrustTest, TheProgramSaysWhyOnOneLineAndDoesNotStart) {
  std::string prefix = temp_dir() + "/open";
  make(prefix, 0777);
  std::string program = std::string(ORVANTA_BUILD_DIR) + "/bin/win16-demo";
  std::string err_path = temp_dir() + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 is opened onto the file in the child only; the test keeps its own stderr.
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // These two variables are the child's whole environment, so settings of the user who runs the
  // tests can't reach it.
  std::vector<std::string> env = {"ORVANTA_PREFIX=" + prefix, "ORVANTA_BACKEND=headless"};
  std::vector<char *> envp;
  // The pointers lead into the strings of env, which must not change or go away before the spawn.
  // The list has to end with a null.
  for (auto &e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char *> argv = {program.data(), nullptr};
  pid_t pid = -1;
  // posix_spawn returns the error number itself and 0 on success.
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0) << program;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The exit status means something only after a normal exit; a child killed by a signal stops the
  // test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::string err = [&] {
    std::FILE *f = std::fopen(err_path.c_str(), "r");
    std::string text;
    // c is an int so that EOF stays distinct from every byte. A file that can't be opened gives an
    // empty text, which fails the comparison below.
    for (int c; f && (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    if (f) std::fclose(f);
    return text;
  }();
  // Comparing the whole output also proves that nothing else was printed before or after the line.
  EXPECT_EQ(err,
            "will not start: the prefix folder " + prefix + " can be written by others than its owner (mode 0777)\n");
  EXPECT_FALSE(std::filesystem::exists(prefix + "/machine.ini"));
}

}  // namespace
