// Memory for a window's pixels, taken from the system in whole pages: a
// page the window never writes costs no memory, and what it gives back
// goes back to the system at once rather than to the heap. A screen-sized
// window is painted black over black at its start and may then hand its
// pixels to the screen itself, so most of its own pages are never written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win16 {

class PixelStore {
 public:
  PixelStore() = default;
  // All pixels 0; empty (get() null) when the system has no room.
  explicit PixelStore(size_t count);
  ~PixelStore();
  PixelStore(PixelStore &&other) noexcept;
  PixelStore &operator=(PixelStore &&other) noexcept;
  PixelStore(const PixelStore &) = delete;
  PixelStore &operator=(const PixelStore &) = delete;

  uint32_t *get() const { return pixels_; }
  size_t count() const { return count_; }

 private:
  void release();

  uint32_t *pixels_ = nullptr;
  size_t count_ = 0;
  size_t bytes_ = 0;  // mapped
};

}  // namespace win16
