// The saver's settings file end to end: the program records LastPlayed at
// every animation start, hundreds of times a tick when every animation
// ends at once, while another process (the setup dialog, say) saves keys
// of its own into the same control.ini.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "backend/headless/headless_backend.h"
#include "support/saver_run.h"
#include "system.h"
#include "win16/profile.h"

namespace {

using test::SaverRun;

// Another process of the layer on the same machine, writing each key to
// the disk as it goes.
pid_t other_writer(const std::string &prefix, int keys) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  win16::SystemConfig config;
  config.prefix = prefix;
  win16::System::boot(std::make_unique<win16::backend::HeadlessBackend>(), std::move(config));
  for (int i = 0; i < keys; ++i) {
    std::string key = "Key" + std::to_string(i);
    WritePrivateProfileString("Other Program", key.c_str(), "1", "control.ini");
    WritePrivateProfileString(nullptr, nullptr, nullptr, "control.ini");
  }
  win16::System::shutdown();
  _exit(0);
}

TEST(SaverProfileTest, LastPlayedAndAnotherProcessesKeysAllReachControlIni) {
  SaverRun run;
  run.cd_file("A.OA");
  run.cd_file("B.OA");
  run.cd_file("C.OA");
  run.player_yields(1);
  run.control_ini("[Screen Saver.Orvanta]\r\nMirror=C:\\MIRROR\\\r\n");
  const int keys = 300;
  int saver = run.start("/s", "wait 3000\nkey Space\n", "trace.txt");
  pid_t other = other_writer(run.prefix(), keys);
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_EQ(run.wait_for(saver), 0);

  auto writes = run.trace_lines("profile");
  std::string last;
  for (const auto &line : writes) {
    size_t at = line.find("key=\"LastPlayed\" value=\"");
    if (at != std::string::npos) last = line.substr(at + 24, line.find('"', at + 24) - at - 24);
  }
  ASSERT_GT(writes.size(), 100u) << "the animations did not end at once";
  std::string ini = run.control_ini();
  EXPECT_NE(ini.find("[Screen Saver.Orvanta]\r\nMirror=C:\\MIRROR\\\r\nLastPlayed=" + last + "\r\n"), std::string::npos)
      << "the last LastPlayed written was " << last << ":\n"
      << ini;
  int kept = 0;
  for (int i = 0; i < keys; ++i)
    if (ini.find("\r\nKey" + std::to_string(i) + "=1\r\n") != std::string::npos) ++kept;
  EXPECT_EQ(kept, keys);
}

}  // namespace
