#include "common/pixel_store.h"

#include <sys/mman.h>

#include <limits>
#include <utility>

namespace win16 {

PixelStore::PixelStore(size_t count) {
  if (count == 0 || count > std::numeric_limits<size_t>::max() / sizeof(uint32_t)) return;
  const size_t bytes = count * sizeof(uint32_t);
  // Anonymous pages read as zero and take memory only once written.
  void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return;
  pixels_ = static_cast<uint32_t *>(p);
  count_ = count;
  bytes_ = bytes;
}

PixelStore::~PixelStore() { release(); }

PixelStore::PixelStore(PixelStore &&other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      bytes_(std::exchange(other.bytes_, 0)) {}

PixelStore &PixelStore::operator=(PixelStore &&other) noexcept {
  if (this != &other) {
    release();
    pixels_ = std::exchange(other.pixels_, nullptr);
    count_ = std::exchange(other.count_, 0);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

void PixelStore::release() {
  if (pixels_) munmap(pixels_, bytes_);
  pixels_ = nullptr;
  count_ = 0;
  bytes_ = 0;
}

}  // namespace win16
