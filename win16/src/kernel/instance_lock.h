// Tells whether another copy of a program runs, on this host, in any mode.
// Each running copy holds a shared flock on the program's lock file; a
// second file serialises the checks, since turning a shared lock into an
// exclusive one is not atomic.
#pragma once

#include <string>

namespace win16 {

class InstanceLock {
 public:
  // Takes this copy's share of the lock; a lock that cannot be had leaves
  // the copy alone (others_running() is false).
  InstanceLock(const std::string &folder, const std::string &program_name);
  ~InstanceLock();
  InstanceLock(const InstanceLock &) = delete;
  InstanceLock &operator=(const InstanceLock &) = delete;

  bool others_running() const;

 private:
  int lock_fd_ = -1;
  int guard_fd_ = -1;
};

}  // namespace win16
