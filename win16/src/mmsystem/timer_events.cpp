#include "mmsystem/timer_events.h"

#include <algorithm>

#include "system.h"

namespace win16 {

TimerEvents::TimerEvents(System &system) : system_(system) { system_.queue().add_clock_client(*this); }

TimerEvents::~TimerEvents() { system_.queue().remove_clock_client(*this); }

UINT TimerEvents::free_id() {
  auto taken = [this](UINT id) {
    return std::any_of(events_.begin(), events_.end(), [id](const Event &e) { return e.id == id; });
  };
  do last_id_ = static_cast<UINT>(last_id_ == 0xFFFF ? 1 : last_id_ + 1);
  while (taken(last_id_));
  return last_id_;
}

UINT TimerEvents::set(UINT delay, UINT resolution, LPTIMECALLBACK callback, uintptr_t user, UINT flags) {
  if (delay < kMinDelay || delay > kMaxDelay || !callback) return 0;
  if (flags != TIME_ONESHOT && flags != TIME_PERIODIC) return 0;
  if (events_.size() >= kMaxEvents) return 0;
  Event e;
  e.id = free_id();
  e.delay = delay;
  e.resolution = resolution;
  e.periodic = flags == TIME_PERIODIC;
  e.callback = callback;
  e.user = user;
  e.due = system_.backend().clock().now_ms() + delay;
  events_.push_back(e);
  return e.id;
}

bool TimerEvents::kill(UINT id) {
  auto it = std::find_if(events_.begin(), events_.end(), [id](const Event &e) { return e.id == id; });
  if (it == events_.end()) return false;
  events_.erase(it);
  return true;
}

std::optional<uint64_t> TimerEvents::next_due() const {
  // A wait ends for an event at the latest time it may run: whatever ends
  // a wait between its time and then runs it as well, with no wake-up of
  // its own.
  std::optional<uint64_t> latest;
  for (const Event &e : events_) {
    const uint64_t by = e.due + e.resolution;
    if (!latest || by < *latest) latest = by;
  }
  return latest;
}

void TimerEvents::run_due(uint64_t now) {
  // The earliest due first. Each event is settled before its callback runs
  // (a one-shot one gone, a periodic one's next time past now), so that a
  // callback may set or kill events, or pump messages that run this again,
  // and no event runs twice for one time.
  for (;;) {
    auto it =
        std::min_element(events_.begin(), events_.end(), [](const Event &a, const Event &b) { return a.due < b.due; });
    if (it == events_.end() || it->due > now) return;
    const Event e = *it;
    if (e.periodic) {
      const uint64_t missed = (now - e.due) / e.delay;
      it->due = e.due + (missed + 1) * e.delay;
    } else {
      events_.erase(it);
    }
    e.callback(e.id, 0, e.user, 0, 0);
  }
}

}  // namespace win16
