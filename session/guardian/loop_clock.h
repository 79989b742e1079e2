// The clock of the guardian's loop: the steady clock in whole milliseconds,
// as base::EventLoop counts, with a deadline rounded up to one, so that no
// wait ends before what it waits for.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

#include "base/event_loop.h"

namespace guardian {

using Clock = std::chrono::steady_clock;

// The longest wait while a deadline runs, however far away it is.
inline constexpr std::chrono::milliseconds kLongestWait{60000};

inline uint64_t loop_now() {
  return static_cast<uint64_t>(std::chrono::floor<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

inline uint64_t loop_moment(Clock::time_point at) {
  return static_cast<uint64_t>(std::chrono::ceil<std::chrono::milliseconds>(at.time_since_epoch()).count());
}

// The round ends by the deadline, if there is one, and within the longest
// wait.
inline void wake_by(base::EventLoop &loop, std::optional<Clock::time_point> deadline) {
  if (deadline)
    loop.wake_at(std::min(loop_moment(*deadline), loop_now() + static_cast<uint64_t>(kLongestWait.count())));
}

}  // namespace guardian
