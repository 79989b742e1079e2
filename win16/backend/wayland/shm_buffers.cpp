#include "backend/wayland/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace win16::backend {

namespace {

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

ShmBuffers::Buffer::~Buffer() {
  buffer.reset();
  if (pixels) munmap(pixels, bytes);
}

void ShmBuffers::released(void *data, wl_buffer *) { static_cast<Buffer *>(data)->busy = false; }

std::unique_ptr<ShmBuffers::Buffer> ShmBuffers::make(int width, int height) {
  static constexpr wl_buffer_listener kListener = {released};
  const size_t stride = static_cast<size_t>(width) * 4;
  const size_t bytes = stride * static_cast<size_t>(height);
  if (width <= 0 || height <= 0 || bytes > INT32_MAX) return nullptr;
  Fd memory{memfd_create("orvanta-wayland", MFD_CLOEXEC)};
  if (memory.fd < 0 || ftruncate(memory.fd, static_cast<off_t>(bytes)) != 0) return nullptr;
  void *mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, memory.fd, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto b = std::make_unique<Buffer>();
  b->pixels = static_cast<uint32_t *>(mapped);
  b->bytes = bytes;
  b->width = width;
  b->height = height;
  WlPtr<wl_shm_pool, wl_shm_pool_destroy> pool(wl_shm_create_pool(shm_, memory.fd, static_cast<int32_t>(bytes)));
  if (!pool) return nullptr;
  b->buffer.reset(
      wl_shm_pool_create_buffer(pool.get(), 0, width, height, static_cast<int32_t>(stride), WL_SHM_FORMAT_XRGB8888));
  if (!b->buffer) return nullptr;
  wl_buffer_add_listener(b->buffer.get(), &kListener, b.get());
  return b;
}

ShmBuffers::Buffer *ShmBuffers::free_buffer(int width, int height) {
  // Buffers of another size are of no more use once the compositor lets
  // them go.
  std::erase_if(buffers_, [&](const auto &b) {
    const bool gone = !b->busy && (b->width != width || b->height != height);
    if (gone) ages_.remove(b->id);
    return gone;
  });
  for (auto &b : buffers_)
    if (!b->busy) return b.get();
  if (buffers_.size() >= kMaxBuffers) return nullptr;
  auto made = make(width, height);
  if (!made) return nullptr;
  made->id = next_id_++;
  ages_.add(made->id);
  buffers_.push_back(std::move(made));
  return buffers_.back().get();
}

bool ShmBuffers::can_draw() const {
  return buffers_.size() < kMaxBuffers ||
         std::any_of(buffers_.begin(), buffers_.end(), [](const auto &b) { return !b->busy; });
}

void ShmBuffers::copy(Buffer &b, const Source &source, const Area &area) {
  const Area a = intersect(area, {0, 0, b.width, b.height});
  if (a.width <= 0) return;
  // Outside the source the surface is black.
  for (int y = a.y; y < a.y + a.height; ++y) {
    uint32_t *out = b.pixels + static_cast<size_t>(y) * b.width;
    const Area in = intersect({a.x, y, a.width, 1}, source.from);
    if (in.width <= 0) {
      std::fill(out + a.x, out + a.x + a.width, 0u);
      continue;
    }
    std::fill(out + a.x, out + in.x, 0u);
    const uint32_t *src =
        source.pixels + static_cast<size_t>(y - source.from.y) * source.pitch + (in.x - source.from.x);
    std::memcpy(out + in.x, src, static_cast<size_t>(in.width) * 4);
    std::fill(out + in.x + in.width, out + a.x + a.width, 0u);
  }
}

bool ShmBuffers::draw(wl_surface *surface, int width, int height, const Source &source, std::span<const Area> damage,
                      const Overlay *over) {
  Buffer *b = free_buffer(width, height);
  if (!b || !source.pixels) return false;
  const Area all{0, 0, width, height};
  for (const Area &w : ages_.to_write(b->id, damage, all)) {
    copy(*b, source, w);
    if (over && over->source.pixels)
      for (const Area &o : over->areas)
        if (const Area piece = intersect(w, o); piece.width > 0) copy(*b, over->source, piece);
  }
  ages_.drawn(b->id, damage, all);
  b->busy = true;
  wl_surface_attach(surface, b->buffer.get(), 0, 0);
  for (const Area &d : damage) {
    const Area a = intersect(d, all);
    if (a.width > 0) wl_surface_damage_buffer(surface, a.x, a.y, a.width, a.height);
  }
  return true;
}

}  // namespace win16::backend
