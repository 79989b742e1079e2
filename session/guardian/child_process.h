// The saver as the guardian's child: started with its end of the channel,
// watched through a pidfd so that its death is seen the moment it happens.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "base/unique_fd.h"
#include "guardian/protocol.h"

namespace guardian {

// How a child ended: an exit code, or the signal that ended it.
struct ChildEnd {
  int code = -1;
  int signal = 0;

  // What a program ends with that ends as this child did: 128 plus the
  // signal if one ended it.
  int exit_code() const { return signal ? 128 + signal : code; }
};

class ChildProcess {
 public:
  // The environment variable that names the child's channel descriptor.
  static constexpr const char *kChannelVariable = ::guardian::kChannelVariable;

  // Runs argv (looked up on PATH) with channel open as ORVANTA_GUARDIAN_FD,
  // and without XSS_SLEEP_LOCK_FD.
  static base::Result<ChildProcess> start(const std::vector<std::string> &argv, int channel);

  ChildProcess(ChildProcess &&other) noexcept
      : pid_(std::exchange(other.pid_, -1)), pidfd_(std::move(other.pidfd_)), reaped_(other.reaped_) {}
  ChildProcess &operator=(ChildProcess &&) = delete;
  // A child still running is killed and reaped: the guardian never leaves
  // a saver behind that nobody watches.
  ~ChildProcess();

  pid_t pid() const { return pid_; }
  // Readable once the child has ended.
  int pidfd() const { return pidfd_.get(); }
  void kill();
  // Reaps a child that has ended; empty while it runs.
  std::optional<ChildEnd> reap();

 private:
  ChildProcess(pid_t pid, base::UniqueFd pidfd) : pid_(pid), pidfd_(std::move(pidfd)) {}
  pid_t pid_ = -1;
  base::UniqueFd pidfd_;
  bool reaped_ = false;
};

}  // namespace guardian
