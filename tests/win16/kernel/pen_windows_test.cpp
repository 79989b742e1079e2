/*
 * Checks when the system reports a pen extension. Each case boots a system on the same prefix,
 * rebuilds its Windows folder with at most one library in it, and asks for the module. A handle
 * that comes back must stay the same when asked for again and must resolve RegisterPenApp.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel/modules.h"
#include "support/headless_system.h"
#include "support/library_files.h"
#include "win16.h"

namespace {

class PenWindowsTest : public test::HeadlessSystemTest {
 protected:
  std::string windows() const { return temp_dir() + "/prefix/drive_c/WINDOWS"; }
};

TEST_F(PenWindowsTest, ThePenExtensionCountsOnlyInTheSystemDirectoryWithItsEntry) {
  struct Case {
    const char *built;  // copied in as PENWIN.DLL
    const char *where;
    bool installed;
  } cases[] = {
      {nullptr, nullptr, false},
      {"PENWIN.DLL", "/SYSTEM/PENWIN.DLL", true},
      {"PENWIN.DLL", "/SYSTEM/penwin.dll", true},
      {"PENWIN.DLL", "/PENWIN.DLL", false},          // the Windows directory is not enough
      {"TESTLIB.DLL", "/SYSTEM/PENWIN.DLL", false},  // no RegisterPenApp
  };
  for (const auto &c : cases) {
    win16::System &system = win16::System::boot(std::make_unique<win16::backend::HeadlessBackend>(), [&] {
      win16::SystemConfig config;
      config.prefix = temp_dir() + "/prefix";
      return config;
    }());
    // Emptied so that a library copied for the case before cannot satisfy this one.
    std::filesystem::remove_all(windows());
    std::filesystem::create_directories(windows() + "/SYSTEM");
    if (c.built) test::copy_built(c.built, windows() + c.where);
    HMODULE pen = system.modules().pen_windows();
    std::string label = c.built ? std::string(c.built) + " at " + c.where : "none";
    EXPECT_EQ(pen != 0, c.installed) << label;
    if (!pen) continue;
    // Win16 load calls give values below 32 as error codes, so a real module handle has to lie
    // above them.
    EXPECT_GT(pen, 32) << label;
    EXPECT_EQ(system.modules().pen_windows(), pen) << label << " asked again";
    EXPECT_NE(GetProcAddress(pen, "RegisterPenApp"), nullptr) << label;
  }
}

}  // namespace
