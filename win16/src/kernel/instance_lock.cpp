#include "kernel/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace win16 {

namespace {

int open_lock_file(const std::string &path) {
  return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

int flock_retrying(int fd, int op) {
  int r;
  do r = flock(fd, op);
  while (r != 0 && errno == EINTR);
  return r;
}

}  // namespace

InstanceLock::InstanceLock(const std::string &folder, const std::string &program_name) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  guard_fd_ = open_lock_file(folder + "/" + program_name + ".guard");
  lock_fd_ = open_lock_file(folder + "/" + program_name + ".lock");
  if (guard_fd_ < 0 || lock_fd_ < 0 || flock_retrying(guard_fd_, LOCK_EX) != 0) {
    if (lock_fd_ >= 0) close(lock_fd_);
    lock_fd_ = -1;
    return;
  }
  if (flock_retrying(lock_fd_, LOCK_SH) != 0) {
    close(lock_fd_);
    lock_fd_ = -1;
  }
  flock(guard_fd_, LOCK_UN);
}

InstanceLock::~InstanceLock() {
  if (lock_fd_ >= 0) close(lock_fd_);
  if (guard_fd_ >= 0) close(guard_fd_);
}

bool InstanceLock::others_running() const {
  if (lock_fd_ < 0 || flock_retrying(guard_fd_, LOCK_EX) != 0) return false;
  // Our shared lock can become exclusive only when no other copy holds one.
  bool others = flock(lock_fd_, LOCK_EX | LOCK_NB) != 0;
  flock_retrying(lock_fd_, LOCK_SH);
  flock(guard_fd_, LOCK_UN);
  return others;
}

}  // namespace win16
