// The pointer's pictures as shared-memory buffers: one made from each
// picture the layer hands over, kept and used again each time that
// picture comes back.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <map>
#include <memory>

#include "backend/cursor_driver.h"
#include "backend/wayland/wl_ptr.h"

namespace win16::backend {

class CursorImages {
 public:
  // A cursor no larger than this each way is taken; the layer's are 32.
  static constexpr int kMaxSide = 256;

  explicit CursorImages(wl_shm *shm) : shm_(shm) {}

  // The buffer showing image; null for a picture that cannot be made.
  wl_buffer *buffer_for(const CursorImage &image);

 private:
  struct Made {
    WlPtr<wl_buffer, wl_buffer_destroy> buffer;
    void *pixels = nullptr;
    size_t bytes = 0;
    ~Made();
  };

  wl_shm *shm_;
  std::map<uint32_t, std::unique_ptr<Made>> made_;
};

}  // namespace win16::backend
