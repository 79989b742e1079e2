// The multimedia timer's events: callbacks due at a time of the system's
// clock, once or at a steady beat. They run from the message queue, which
// runs its clock clients before it looks for messages and ends its waits
// in time for them, on the program's one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "win16/mmsystem.h"
#include "window/message_queue.h"

namespace win16 {

class System;

class TimerEvents final : public ClockClient {
 public:
  // Windows 3.1's timer driver kept a fixed table of events; as many as
  // the window timers.
  static constexpr size_t kMaxEvents = 16;
  static constexpr UINT kMinDelay = 1;
  static constexpr UINT kMaxDelay = 65535;

  explicit TimerEvents(System &system);
  ~TimerEvents() override;
  TimerEvents(const TimerEvents &) = delete;
  TimerEvents &operator=(const TimerEvents &) = delete;

  // The event's id, or 0 when it cannot be set.
  UINT set(UINT delay, UINT resolution, LPTIMECALLBACK callback, uintptr_t user, UINT flags);
  bool kill(UINT id);

  std::optional<uint64_t> next_due() const override;
  void run_due(uint64_t now) override;

 private:
  struct Event {
    UINT id = 0;
    UINT delay = 0;
    UINT resolution = 0;  // how late it may run, so that a wait need not end for it alone
    bool periodic = false;
    LPTIMECALLBACK callback = nullptr;
    uintptr_t user = 0;
    uint64_t due = 0;
  };
  UINT free_id();

  System &system_;
  std::vector<Event> events_;
  // Ids go round the 16-bit range, so that an id just killed or run is
  // not at once another event's, for a late timeKillEvent to end.
  UINT last_id_ = 0;
};

}  // namespace win16
