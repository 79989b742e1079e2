// A Wayland object owned by the code that made it: destroyed with the
// protocol's own destructor request (or disconnected, for the display)
// when it goes.
#pragma once

#include <memory>

namespace session::daemon {

template <typename T, void (*Destroy)(T *)>
struct WaylandDestroy {
  void operator()(T *object) const {
    if (object) Destroy(object);
  }
};

template <typename T, void (*Destroy)(T *)>
using WaylandObject = std::unique_ptr<T, WaylandDestroy<T, Destroy>>;

}  // namespace session::daemon
