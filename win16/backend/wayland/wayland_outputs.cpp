// The outputs: where each is and how large, from wl_output and, where the
// compositor has it, xdg-output's logical bounds, which are what the
// compositor places windows by. Their union is the screen.
#include <algorithm>

#include "backend/wayland/wayland_backend.h"

namespace win16::backend {

namespace {

constexpr int kMaxSide = 1 << 15;

int clamp_side(int32_t v) { return std::clamp<int32_t>(v, 0, kMaxSide); }
int clamp_place(int32_t v) { return std::clamp<int32_t>(v, -kMaxSide, kMaxSide); }

}  // namespace

void WaylandBackend::add_output(uint32_t global, uint32_t version) {
  static constexpr wl_output_listener kOutput = {
      .geometry =
          [](void *data, wl_output *, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char *, const char *,
             int32_t) {
            auto *o = static_cast<Output *>(data);
            o->mode.x = clamp_place(x);
            o->mode.y = clamp_place(y);
          },
      .mode =
          [](void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t refresh) {
            if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
            auto *o = static_cast<Output *>(data);
            o->mode.width = clamp_side(width);
            o->mode.height = clamp_side(height);
            if (refresh > 0) o->refresh_hz = std::clamp((refresh + 500) / 1000, 1, 1000);
          },
      .done =
          [](void *data, wl_output *) {
            auto *o = static_cast<Output *>(data);
            o->done = true;
            o->backend->outputs_changed_ = true;
            o->backend->push({InputEvent::Type::DisplaysChanged});
          },
      .scale = [](void *, wl_output *, int32_t) {},
      .name = [](void *, wl_output *, const char *) {},
      .description = [](void *, wl_output *, const char *) {},
  };
  auto o = std::make_unique<Output>();
  o->backend = this;
  o->global = global;
  o->output.reset(bind_output(global, version));
  if (!o->output) return;
  wl_output_add_listener(o->output.get(), &kOutput, o.get());
  listen_to_xdg_output(*o);
  outputs_.push_back(std::move(o));
}

wl_output *WaylandBackend::bind_output(uint32_t global, uint32_t version) {
  return static_cast<wl_output *>(
      wl_registry_bind(registry_.get(), global, &wl_output_interface, std::min<uint32_t>(version, 4)));
}

void WaylandBackend::listen_to_xdg_output(Output &output) {
  if (!globals_.output_manager || output.xdg) return;
  static constexpr zxdg_output_v1_listener kXdgOutput = {
      .logical_position =
          [](void *data, zxdg_output_v1 *, int32_t x, int32_t y) {
            auto *o = static_cast<Output *>(data);
            o->logical.x = clamp_place(x);
            o->logical.y = clamp_place(y);
          },
      .logical_size =
          [](void *data, zxdg_output_v1 *, int32_t width, int32_t height) {
            auto *o = static_cast<Output *>(data);
            o->logical.width = clamp_side(width);
            o->logical.height = clamp_side(height);
          },
      .done = [](void *, zxdg_output_v1 *) {},
      .name = [](void *, zxdg_output_v1 *, const char *) {},
      .description = [](void *, zxdg_output_v1 *, const char *) {},
  };
  output.xdg.reset(zxdg_output_manager_v1_get_xdg_output(globals_.output_manager.get(), output.output.get()));
  if (output.xdg) zxdg_output_v1_add_listener(output.xdg.get(), &kXdgOutput, &output);
}

WaylandBackend::Output *WaylandBackend::output_by_global(uint32_t global) {
  for (auto &o : outputs_)
    if (o->global == global) return o.get();
  return nullptr;
}

Area WaylandBackend::origin() const {
  bool any = false;
  int x = 0, y = 0;
  for (const auto &o : outputs_) {
    const Area b = o->bounds();
    if (!o->done || b.width <= 0 || b.height <= 0) continue;
    x = any ? std::min(x, b.x) : b.x;
    y = any ? std::min(y, b.y) : b.y;
    any = true;
  }
  return {x, y, 0, 0};
}

std::vector<Display> WaylandBackend::displays() const {
  // In the order the compositor announced them, the first the primary:
  // Wayland names no primary output.
  const Area at = origin();
  std::vector<Display> out;
  for (const auto &o : outputs_) {
    const Area b = o->bounds();
    if (!o->done || b.width <= 0 || b.height <= 0) continue;
    out.push_back({{b.x - at.x, b.y - at.y, b.width, b.height}, o->refresh_hz, out.empty()});
  }
  if (out.empty()) out.push_back({{0, 0, 1024, 768}, 60, true});
  return out;
}

}  // namespace win16::backend
