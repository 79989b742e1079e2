// A headless system with helpers to put a settings file into the Windows
// directory and to read back the exact bytes a write left there.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "dos/machine.h"
#include "profile/profiles.h"
#include "system.h"
#include "support/headless_system.h"

namespace test {

class ProfileTest : public HeadlessSystemTest {
 protected:
  // C: as usual, and a CD-ROM drive E: with a disc in it.
  void prepare_prefix(const std::string &prefix) override {
    prefix_ = prefix;
    std::filesystem::create_directories(cd_folder());
    std::ofstream(prefix + "/machine.ini") << "[Drives]\nC=drive_c\nE=cd\n[Types]\nE=cdrom\n";
  }
  std::string cd_folder() const { return prefix_ + "/cd"; }

  // The host path of a file in the Windows directory.
  std::string host(std::string_view name) {
    auto path = system().machine().host_path(system().machine().windows_directory() + "\\" + std::string(name));
    EXPECT_TRUE(path.ok()) << path.error();
    return path.ok() ? path.value() : std::string();
  }

  void put(std::string_view name, std::string_view bytes) {
    std::ofstream out(host(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // The file's bytes once the changes waiting in memory are written.
  std::optional<std::string> bytes(std::string_view name) {
    system().profiles().flush_all();
    return disk_bytes(name);
  }
  // The file's bytes on the disk now.
  std::optional<std::string> disk_bytes(std::string_view name) {
    std::ifstream in(host(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string prefix_;
};

// Shows line breaks and NULs in failure messages.
inline std::string visible(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\0')
      out += "\\0";
    else
      out += c;
  }
  return out;
}

}  // namespace test
