#include "guardian/compositor_lock_link.h"

namespace guardian {

std::optional<CompositorLockLink> CompositorLockLink::from_environment() {
  auto channel = channel_from_environment();
  if (!channel) return std::nullopt;
  return CompositorLockLink(std::move(*channel));
}

void CompositorLockLink::session_locked() {
  if (!unlocked_) channel_.send({MessageKind::session_locked});
}

void CompositorLockLink::unlocked() {
  if (unlocked_) return;
  unlocked_ = true;
  channel_.send({MessageKind::unlocked});
}

void CompositorLockLink::beat(uint64_t now_ms) {
  if (unlocked_ || now_ms < next_beat_) return;
  channel_.send({MessageKind::beat});
  next_beat_ = now_ms + kBeatPeriodMs;
}

std::optional<uint64_t> CompositorLockLink::next_beat_ms() const {
  if (unlocked_) return std::nullopt;
  return next_beat_;
}

}  // namespace guardian
