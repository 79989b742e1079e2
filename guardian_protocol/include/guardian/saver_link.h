// The saver's side of the guardian's protocol (PROTOCOL.md): what a saver
// run under orvanta-guardian calls to take the lock over, report it, show
// that it is alive and say that the password was typed.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "guardian/channel.h"
#include "guardian/grab_takeover.h"

namespace guardian {

class SaverLink {
 public:
  // The link ORVANTA_GUARDIAN_FD names; empty when the saver runs alone.
  static std::optional<SaverLink> from_environment();

  int fd() const { return channel_.fd(); }
  // Reads what the guardian sent; false once the guardian is gone.
  bool read();
  // The guardian's grabbing connection to close at the next lock (None: it
  // holds nothing).
  XID holder() const { return holder_; }

  void tell_window(Window window);
  // Takes both grabs for window (on its root window, so that no unmap of
  // it ends them, with its own input still reported on it), from the
  // guardian's holder when it has them, and once both are held tells the
  // guardian "locked", handing it a copy of this connection so that the
  // grabs outlive the saver until the guardian has taken them back. window
  // must be this connection's own. hand_over_connection false keeps the
  // copy back, only to measure what the copy is worth.
  GrabState lock(Display *display, Window window, Cursor cursor, bool hand_over_connection = true);
  // On Wayland, once the compositor said the session is locked.
  void session_locked();
  // Sent from the message loop, at least every kBeatPeriod.
  void beat();
  void unlocked();

  static constexpr int kBeatPeriodMs = 500;

 private:
  explicit SaverLink(Channel channel) : channel_(std::move(channel)) {}
  Channel channel_;
  XID holder_ = None;
};

}  // namespace guardian
