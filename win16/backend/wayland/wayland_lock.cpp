// The lock: the session locked through ext-session-lock-v1, the screen
// drawn in the lock's surfaces, one on each output. Held once the
// compositor says the session is locked; let go (unlock_and_destroy) only
// when the layer turns the lock off, after the password. Should this
// process die, the compositor keeps the session locked.
#include "backend/wayland/wayland_backend.h"

namespace win16::backend {

namespace {

// How long a refused or lost lock waits before it is asked for again: a
// compositor may log each refusal, and half a second is soon enough after
// another locker lets go.
constexpr uint64_t kAskAgainMs = 500;

}  // namespace

const ext_session_lock_v1_listener WaylandBackend::kLockListener = {
    .locked = [](void *data,
                 ext_session_lock_v1 *lock) { static_cast<WaylandBackend *>(data)->lock_answered(lock, true); },
    .finished = [](void *data,
                   ext_session_lock_v1 *lock) { static_cast<WaylandBackend *>(data)->lock_answered(lock, false); },
};

void WaylandBackend::lock_screen(bool on) {
  if (on) {
    if (lock_state_ != LockState::Off) return;
    // Taken by the back-end that locks, not by one made only to see
    // whether the compositor is there: that one's end would close it.
    if (!guardian_) guardian_ = guardian::CompositorLockLink::from_environment();
    if (!globals_.lock_manager) {
      lock_state_ = LockState::Refused;
      trace("session lock", "the compositor offers no ext-session-lock-v1");
      return;
    }
    lock_.reset(ext_session_lock_manager_v1_lock(globals_.lock_manager.get()));
    if (!lock_) {
      lock_state_ = LockState::Refused;
      return;
    }
    ext_session_lock_v1_add_listener(lock_.get(), &kLockListener, this);
    lock_state_ = LockState::Asked;
    trace("session lock", "asked");
    // The screen's surfaces are the lock's from now on.
    if (covered_) {
      sync_screen_views();
      wl_display_flush(display_.get());
    }
    return;
  }
  // Said before the lock is let go: the guardian must not start the
  // program again once the session is open.
  if (guardian_) guardian_->unlocked();
  lock_again_.reset();
  lock_again_at_.reset();
  switch (lock_state_) {
    case LockState::Locked:
      // The surfaces go after the unlock, as the compositor no longer
      // shows them; the round trip has it unlocked before anything else
      // of the end comes.
      ext_session_lock_v1_unlock_and_destroy(lock_.release());
      screen_views_.clear();
      wl_display_roundtrip(display_.get());
      trace("session lock", "unlocked");
      break;
    case LockState::Asked:
      lock_.reset();
      screen_views_.clear();
      wl_display_flush(display_.get());
      break;
    default:
      lock_.reset();
      break;
  }
  lock_state_ = LockState::Off;
}

void WaylandBackend::lock_answered(ext_session_lock_v1 *lock, bool locked) {
  if (lock_again_ && lock == lock_again_.get()) {
    if (!locked) {
      // Still another's, or still refused: asked again later, and said
      // only the first time.
      lock_again_.reset();
      lock_again_at_ = now_ms() + kAskAgainMs;
      return;
    }
    // Given at last: the screen's surfaces become the lock's.
    lock_ = std::move(lock_again_);
    lock_again_at_.reset();
  }
  if (locked) {
    lock_state_ = LockState::Locked;
    trace("session lock", "locked");
    if (guardian_) guardian_->session_locked();
    if (covered_) sync_screen_views();
  } else {
    // Refused (another locker holds the session), or ended by the
    // compositor: the lock object is of no more use, and the screen is
    // shown in shell windows again, saying it is not locked, until the
    // lock asked for again is given.
    lock_state_ = lock_state_ == LockState::Locked ? LockState::Lost : LockState::Refused;
    trace("session lock", lock_state_ == LockState::Lost ? "ended by the compositor" : "refused by the compositor");
    lock_.reset();
    if (covered_) sync_screen_views();
    lock_again_at_ = now_ms() + kAskAgainMs;
  }
  push({InputEvent::Type::LockChanged});
}

void WaylandBackend::ask_lock_again() {
  lock_again_at_.reset();
  if (!globals_.lock_manager) return;
  lock_again_.reset(ext_session_lock_manager_v1_lock(globals_.lock_manager.get()));
  if (!lock_again_) {
    lock_again_at_ = now_ms() + kAskAgainMs;
    return;
  }
  ext_session_lock_v1_add_listener(lock_again_.get(), &kLockListener, this);
  wl_display_flush(display_.get());
}

void WaylandBackend::ask_lock_again_if_due() {
  if (!lock_again_at_ || lock_again_ || now_ms() < *lock_again_at_) return;
  if (lock_state_ != LockState::Refused && lock_state_ != LockState::Lost) {
    lock_again_at_.reset();
    return;
  }
  ask_lock_again();
}

LockStatus WaylandBackend::lock_status() const {
  LockStatus s;
  s.on = lock_state_ != LockState::Off;
  s.held = lock_state_ == LockState::Locked;
  switch (lock_state_) {
    case LockState::Refused:
      s.reason =
          globals_.lock_manager ? "the compositor refused the session lock" : "this compositor offers no session lock";
      break;
    case LockState::Lost:
      s.reason = "the compositor ended the session lock";
      break;
    default:
      break;
  }
  return s;
}

}  // namespace win16::backend
