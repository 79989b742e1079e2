#include "backend/wayland/cursor_images.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace win16::backend {

CursorImages::Made::~Made() {
  buffer.reset();
  if (pixels) munmap(pixels, bytes);
}

wl_buffer *CursorImages::buffer_for(const CursorImage &image) {
  if (auto found = made_.find(image.id); found != made_.end()) return found->second->buffer.get();
  if (!image.pixels || image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide)
    return nullptr;
  const size_t stride = static_cast<size_t>(image.width) * 4;
  const size_t bytes = stride * static_cast<size_t>(image.height);
  const int fd = memfd_create("orvanta-cursor", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  auto made = std::make_unique<Made>();
  void *mapped = ftruncate(fd, static_cast<off_t>(bytes)) == 0
                     ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                     : MAP_FAILED;
  if (mapped == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  made->pixels = mapped;
  made->bytes = bytes;
  // The compositor takes the colours premultiplied by their alpha.
  auto *out = static_cast<uint32_t *>(mapped);
  for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height; ++i) {
    const uint32_t p = image.pixels[i], a = p >> 24;
    auto channel = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
    out[i] = a << 24 | channel(16) | channel(8) | channel(0);
  }
  WlPtr<wl_shm_pool, wl_shm_pool_destroy> pool(wl_shm_create_pool(shm_, fd, static_cast<int32_t>(bytes)));
  close(fd);
  if (!pool) return nullptr;
  made->buffer.reset(wl_shm_pool_create_buffer(pool.get(), 0, image.width, image.height, static_cast<int32_t>(stride),
                                               WL_SHM_FORMAT_ARGB8888));
  if (!made->buffer) return nullptr;
  wl_buffer *buffer = made->buffer.get();
  made_[image.id] = std::move(made);
  return buffer;
}

}  // namespace win16::backend
