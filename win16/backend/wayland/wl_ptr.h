// Owning pointers to Wayland objects: each kind with the request that
// destroys it, run when the pointer goes.
#pragma once

#include <memory>

namespace win16::backend {

template <auto Destroy>
struct WlDestroy {
  template <typename T>
  void operator()(T *object) const {
    if (object) Destroy(object);
  }
};

template <typename T, auto Destroy>
using WlPtr = std::unique_ptr<T, WlDestroy<Destroy>>;

}  // namespace win16::backend
