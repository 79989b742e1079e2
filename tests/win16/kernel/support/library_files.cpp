#include "support/library_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace test {

// The build puts the test programs beside what they load, so their own
// folder serves when ORVANTA_BIN is not set.
std::string built_file(const std::string &name) {
  if (const char *bin = std::getenv("ORVANTA_BIN"); bin && *bin) return std::string(bin) + "/" + name;
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::path(".") : self.parent_path()).string() + "/" + name;
}

void copy_built(const std::string &name, const std::string &to) {
  std::filesystem::path target(to);
  std::filesystem::create_directories(target.parent_path());
  std::error_code ec;
  std::filesystem::copy_file(built_file(name), target, std::filesystem::copy_options::overwrite_existing, ec);
  ASSERT_FALSE(ec) << "copying " << built_file(name) << " to " << to << ": " << ec.message();
}

}  // namespace test
