// A headless system over a prefix that the test lays out first: host
// folders for the drives and the machine.ini that maps them.
#pragma once

#include <string>
#include <string_view>

#include "support/headless_system.h"

namespace test {

class MachineTest : public HeadlessSystemTest {
 protected:
  std::string prefix() const { return temp_dir() + "/prefix"; }
  // The running system and its trace, also after boot_with has replaced
  // the one the fixture started with.
  win16::System &system() { return win16::System::get(); }
  std::string trace_text();
  // The system starts again over the same prefix, with this machine.ini.
  void boot_with(std::string_view machine_ini);
  // Makes a host file (and its folders) under the prefix.
  void make_file(const std::string &relative, std::string_view content = "");
  void make_dir(const std::string &relative);
  std::string read_file(const std::string &relative) const;
  bool exists(const std::string &relative) const;
};

}  // namespace test
