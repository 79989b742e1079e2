#include "entry/locked_start.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "dos/machine_files.h"

namespace win16::entry {

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

bool is_saver_run(std::string_view command_line) {
  for (std::string_view s : {"/s", "-s", "s"})
    if (equal_ignoring_case(command_line, s)) return true;
  return false;
}

bool run_locks(std::string_view command_line, const std::string &program_path, const std::string &prefix) {
  if (!is_saver_run(command_line)) return false;
  return dos::read_passworded(dos::find_machine_files(prefix), program_path);
}

bool under_guardian() {
  const char *fd = std::getenv("ORVANTA_GUARDIAN_FD");
  return fd && *fd;
}

std::string guardian_beside(const std::string &program_path, std::string_view guardian) {
  if (guardian.empty() || program_path.empty()) return {};
  std::filesystem::path path = std::filesystem::path(program_path).parent_path() / std::string(guardian);
  if (access(path.c_str(), X_OK) != 0) return {};
  return path.string();
}

std::string exec_guardian(const std::string &guardian_path, const std::string &program_path, int argc, char **argv) {
  std::vector<std::string> args = {guardian_path};
  if (const char *trace = std::getenv("ORVANTA_GUARDIAN_TRACE"); trace && *trace) {
    args.push_back("--trace");
    args.push_back(trace);
  }
  args.push_back("--");
  args.push_back(program_path);
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  std::vector<char *> pointers;
  for (std::string &a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  execv(guardian_path.c_str(), pointers.data());
  return "cannot run " + guardian_path + ": " + std::strerror(errno);
}

}  // namespace win16::entry
