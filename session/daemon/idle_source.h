// Where the daemon learns how long the user has been away: the X server's
// idle time, or a Wayland compositor's idle notification. Either is one
// descriptor in the daemon's loop and a reading of the idle time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/result.h"

namespace session::daemon {

class IdleSource {
 public:
  virtual ~IdleSource() = default;

  // For the event loop: readable when the display has something to say,
  // or hung up when it went away.
  virtual int fd() const = 0;
  // Takes what the display sent; false once the connection is gone.
  virtual bool drain() = 0;

  // How long since the last input, as far as the source can tell.
  virtual uint64_t idle_ms() = 0;
  // Counts as input: the idle time starts again from nought.
  virtual void reset() = 0;
  // The idle time the saver starts after, 0 for never. A source that is
  // told only when that time has passed needs it; one that reads the idle
  // time itself does not.
  virtual void set_timeout(uint32_t /*ms*/) {}
  // Where the idle time comes from, for the log.
  virtual std::string where() const = 0;
};

// The Wayland compositor of $WAYLAND_DISPLAY when there is one and it
// offers idle notifications, else the X display of $DISPLAY; the error
// says why neither could be used.
base::Result<std::unique_ptr<IdleSource>> open_idle_source();

}  // namespace session::daemon
