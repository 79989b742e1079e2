#include "entry/locked_start.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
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

Result<dos::SaverLock> run_locks(std::string_view command_line, const std::string &program_path,
                                 const std::string &prefix) {
  if (!is_saver_run(command_line)) return dos::SaverLock{};
  auto lock = dos::read_saver_lock(dos::find_machine_files(prefix), program_path);
  if (!lock) return Error{"will not start: cannot tell whether to lock the screen: " + lock.error()};
  return lock;
}

bool take_guardian_channel(const std::string &program_path) {
  const char *text = std::getenv(kGuardianChannel);
  if (!text) return false;
  if (is_guardian_channel(text, program_path)) return true;
  unsetenv(kGuardianChannel);
  return false;
}

bool is_guardian_channel(std::string_view text, const std::string &program_path) {
  int fd = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), fd);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || fd < 0) return false;
  int type = 0, domain = 0;
  socklen_t length = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_SEQPACKET) return false;
  length = sizeof domain;
  if (getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) != 0 || domain != AF_UNIX) return false;
  // The other end was made by the parent: the guardian made the pair
  // before it started this process.
  struct ucred peer {};
  length = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
  const pid_t parent = getppid();
  if (peer.pid != parent || peer.uid != geteuid()) return false;
  // And the parent runs the guardian beside the program, the same file.
  const std::string guardian = guardian_beside(program_path, kGuardianProgram);
  struct stat runs {
  }, beside{};
  if (guardian.empty() || stat(("/proc/" + std::to_string(parent) + "/exe").c_str(), &runs) != 0 ||
      stat(guardian.c_str(), &beside) != 0)
    return false;
  return runs.st_dev == beside.st_dev && runs.st_ino == beside.st_ino;
}

std::string guardian_beside(const std::string &program_path, std::string_view guardian) {
  if (guardian.empty() || program_path.empty()) return {};
  std::filesystem::path path = std::filesystem::path(program_path).parent_path() / std::string(guardian);
  if (access(path.c_str(), X_OK) != 0) return {};
  return path.string();
}

std::string exec_guardian(const std::string &guardian_path, std::string_view option, const std::string &program_path,
                          int argc, char **argv) {
  std::vector<std::string> args = {guardian_path};
  if (!option.empty()) args.emplace_back(option);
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
