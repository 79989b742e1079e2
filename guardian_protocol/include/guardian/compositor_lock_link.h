// The saver's side of the guardian's protocol where the compositor holds
// the lock (PROTOCOL.md, "On Wayland"): no grabs to hand over, only the
// compositor's word that the session is locked, a heartbeat from the
// message loop, and the password typed. Nothing of X.
#pragma once

#include <cstdint>
#include <optional>

#include "guardian/channel.h"

namespace guardian {

class CompositorLockLink {
 public:
  // The link ORVANTA_GUARDIAN_FD names; empty when the saver runs alone.
  static std::optional<CompositorLockLink> from_environment();
  explicit CompositorLockLink(Channel channel) : channel_(std::move(channel)) {}

  // The compositor said the session is locked.
  void session_locked();
  // The password was typed; said before the lock is let go. No beats
  // after it: the guardian only waits for the end.
  void unlocked();
  // From the message loop: a beat once one is due.
  void beat(uint64_t now_ms);
  // When the next beat is due, for the loop's wait; none after the unlock.
  std::optional<uint64_t> next_beat_ms() const;

  static constexpr uint64_t kBeatPeriodMs = 500;

 private:
  Channel channel_;
  uint64_t next_beat_ = 0;
  bool unlocked_ = false;
};

}  // namespace guardian
