// A process that has the screen savers' password in its cached settings
// writes no core dump.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "profile/secret_memory.h"
#include "profile_fixture.h"
#include "win16/profile.h"

namespace {

class ProfileSecretMemoryTest : public test::ProfileTest {
 protected:
  // Whether the process is still dumpable after `act`, run in a child so
  // that the test's own process keeps its state.
  bool dumpable_after(const std::function<void()> &act) {
    pid_t pid = fork();
    if (pid == 0) {
      act();
      _exit(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

TEST_F(ProfileSecretMemoryTest, ThePasswordReadOrWrittenTurnsDumpsOff) {
  struct Case {
    const char *what;
    const char *file;
    std::function<void()> act;
    bool dumpable;
  } cases[] = {
      {"a file without it, read", "[Screen Saver.X]\r\nMute=1\r\n",
       [] {
         char b[8];
         GetPrivateProfileString("Screen Saver.X", "Mute", "", b, sizeof b, "control.ini");
       },
       true},
      {"a file with it, any key read", "[screensaver]\r\nPASSWORD=kiC\r\n[Screen Saver.X]\r\nMute=1\r\n",
       [] {
         char b[8];
         GetPrivateProfileString("Screen Saver.X", "Mute", "", b, sizeof b, "control.ini");
       },
       false},
      {"it written", "", [] { WritePrivateProfileString("ScreenSaver", "Password", "kiC", "control.ini"); }, false},
      {"another key of its section written", "",
       [] { WritePrivateProfileString("ScreenSaver", "Other", "1", "control.ini"); }, true},
  };
  for (const auto &c : cases) {
    put("CONTROL.INI", c.file);
    EXPECT_EQ(dumpable_after(c.act), c.dumpable) << c.what;
  }
}

// The quick look that spares most files a search for the key: it must
// never miss the key's name, wherever it falls in the bytes.
TEST(SaverPasswordInBytes, TheNameIsFoundAtEveryPlaceAndInAnyCase) {
  const std::string filler(40, 'x');
  for (const char *name : {"Password", "PASSWORD", "pASSwORD", "sw", "Sw", "sW"}) {
    for (size_t at = 0; at <= filler.size(); ++at) {
      std::string text = filler.substr(0, at) + name + filler.substr(at);
      EXPECT_TRUE(win16::profile::may_hold_saver_password(text)) << name << " after " << at << " bytes";
      // At the very end too, however long the bytes are.
      text = filler.substr(0, at) + name;
      EXPECT_TRUE(win16::profile::may_hold_saver_password(text)) << name << " ending " << at + 2 << " bytes";
    }
  }
  for (const char *text : {"", "s", "w", "ws", "s w", "Pass\nword", "[ScreenSaver]\r\nPass=1\r\nword=2\r\n"})
    EXPECT_FALSE(win16::profile::may_hold_saver_password(text)) << test::visible(text);
  EXPECT_FALSE(win16::profile::may_hold_saver_password(std::string(1 << 16, 's')));
}

}  // namespace
