// The pixels of one Wayland surface: a few shared-memory buffers of one
// size, used again and again. The compositor reads a buffer until it
// releases it, so the next picture goes into a free one; what the other
// buffers were given since that one was last drawn (its age) is copied in
// first, so that only changed rectangles are ever written, never the
// whole picture for a small change.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "backend/display_driver.h"
#include "backend/wayland/buffer_ages.h"
#include "backend/wayland/wl_ptr.h"

namespace win16::backend {

class ShmBuffers {
 public:
  // Where a picture's pixels come from: 0x00RRGGBB rows of pitch pixels
  // covering `from`, a rectangle in the surface's pixels.
  struct Source {
    const uint32_t *pixels = nullptr;
    int pitch = 0;
    Area from;
  };

  static constexpr size_t kMaxBuffers = 3;

  explicit ShmBuffers(wl_shm *shm) : shm_(shm) {}
  ShmBuffers(const ShmBuffers &) = delete;
  ShmBuffers &operator=(const ShmBuffers &) = delete;

  // Draws `damage` (surface pixels) from source into a free buffer of the
  // surface's size, brought up to date first, and attaches and damages it
  // on surface; the caller commits. Where `over` has areas, what is drawn
  // comes from its source instead (a popup menu over a window). False when
  // every buffer is still the compositor's (the caller keeps the damage for
  // later) or memory for a new one could not be had.
  struct Overlay {
    Source source;
    std::span<const Area> areas;
  };
  bool draw(wl_surface *surface, int width, int height, const Source &source, std::span<const Area> damage,
            const Overlay *over = nullptr);
  // Whether a buffer is free to draw in now.
  bool can_draw() const;

 private:
  struct Buffer {
    uint32_t id = 0;
    WlPtr<wl_buffer, wl_buffer_destroy> buffer;
    uint32_t *pixels = nullptr;
    size_t bytes = 0;
    int width = 0, height = 0;
    bool busy = false;  // the compositor's until released
    ~Buffer();
  };

  Buffer *free_buffer(int width, int height);
  static void copy(Buffer &b, const Source &source, const Area &area);
  std::unique_ptr<Buffer> make(int width, int height);
  static void released(void *data, wl_buffer *buffer);

  wl_shm *shm_;
  std::vector<std::unique_ptr<Buffer>> buffers_;
  BufferAges ages_;
  uint32_t next_id_ = 1;
};

}  // namespace win16::backend
