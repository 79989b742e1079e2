// A stand-in for the locked saver on Wayland, speaking the guardian's
// protocol as the saver does there: it locks the session through
// ext-session-lock-v1 with a lock surface of one colour on every output,
// tells the guardian `session-locked` once the compositor says so, and
// beats from its loop. SIGUSR1 is the right password (`unlocked`, then
// the lock let go and the program ended), SIGUSR2 makes it hang as a
// player stuck in a call would: it beats no more.
//
//   standin_lock_saver [--exit-code N] [--pid-file FILE] [--lock-after MS]
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "ext-session-lock-v1-client-protocol.h"
#include "guardian/channel.h"
#include "guardian/protocol.h"

namespace {

constexpr uint32_t kLockColour = 0x2040A0;

struct Output {
  wl_output *output = nullptr;
  wl_surface *surface = nullptr;
  ext_session_lock_surface_v1 *lock_surface = nullptr;
  wl_buffer *buffer = nullptr;
};

struct Saver {
  wl_compositor *compositor = nullptr;
  wl_shm *shm = nullptr;
  ext_session_lock_manager_v1 *manager = nullptr;
  ext_session_lock_v1 *lock = nullptr;
  std::vector<std::unique_ptr<Output>> outputs;
  bool locked = false, finished = false;
  std::optional<guardian::Channel> channel;
};

// A buffer of width by height pixels of one colour.
wl_buffer *solid_buffer(wl_shm *shm, uint32_t width, uint32_t height) {
  const size_t stride = width * 4, size = stride * height;
  int fd = memfd_create("standin-lock", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) return nullptr;
  void *pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  auto *p = static_cast<uint32_t *>(pixels);
  for (size_t i = 0; i < size / 4; ++i) p[i] = kLockColour;
  munmap(pixels, size);
  wl_shm_pool *pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
  wl_buffer *buffer = wl_shm_pool_create_buffer(pool, 0, static_cast<int32_t>(width), static_cast<int32_t>(height),
                                                static_cast<int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

const ext_session_lock_surface_v1_listener kSurfaceListener = {
    .configure =
        [](void *data, ext_session_lock_surface_v1 *surface, uint32_t serial, uint32_t width, uint32_t height) {
          auto *o = static_cast<Output *>(data);
          ext_session_lock_surface_v1_ack_configure(surface, serial);
          if (o->buffer) wl_buffer_destroy(o->buffer);
          o->buffer = nullptr;
          if (width == 0 || height == 0 || width > 16384 || height > 16384) return;
          wl_shm *shm = static_cast<wl_shm *>(wl_output_get_user_data(o->output));
          o->buffer = solid_buffer(shm, width, height);
          wl_surface_attach(o->surface, o->buffer, 0, 0);
          wl_surface_damage_buffer(o->surface, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
          wl_surface_commit(o->surface);
        },
};

void cover_output(Saver &s, Output &o) {
  if (!s.lock || o.surface) return;
  o.surface = wl_compositor_create_surface(s.compositor);
  o.lock_surface = ext_session_lock_v1_get_lock_surface(s.lock, o.surface, o.output);
  ext_session_lock_surface_v1_add_listener(o.lock_surface, &kSurfaceListener, &o);
}

const ext_session_lock_v1_listener kLockListener = {
    .locked =
        [](void *data, ext_session_lock_v1 *) {
          auto *s = static_cast<Saver *>(data);
          s->locked = true;
          if (s->channel) s->channel->send({guardian::MessageKind::session_locked});
        },
    .finished = [](void *data, ext_session_lock_v1 *) { static_cast<Saver *>(data)->finished = true; },
};

const wl_registry_listener kRegistryListener = {
    .global =
        [](void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
          auto *s = static_cast<Saver *>(data);
          std::string_view i = interface;
          if (i == wl_compositor_interface.name) {
            s->compositor = static_cast<wl_compositor *>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
          } else if (i == wl_shm_interface.name) {
            s->shm = static_cast<wl_shm *>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
          } else if (i == ext_session_lock_manager_v1_interface.name) {
            s->manager = static_cast<ext_session_lock_manager_v1 *>(
                wl_registry_bind(registry, name, &ext_session_lock_manager_v1_interface, 1));
          } else if (i == wl_output_interface.name) {
            auto o = std::make_unique<Output>();
            o->output = static_cast<wl_output *>(wl_registry_bind(registry, name, &wl_output_interface, 1));
            s->outputs.push_back(std::move(o));
            // Each output's shm is the saver's; kept where the configure finds it.
            wl_output_set_user_data(s->outputs.back()->output, s->shm);
            cover_output(*s, *s->outputs.back());
          }
        },
    .global_remove = [](void *, wl_registry *, uint32_t) {},
};

// Everything made on the connection, then the connection: a sanitized
// build checks that nothing is left.
void close_all(Saver &s, wl_display *display, wl_registry *registry) {
  for (auto &o : s.outputs) {
    if (o->buffer) wl_buffer_destroy(o->buffer);
    if (o->lock_surface) ext_session_lock_surface_v1_destroy(o->lock_surface);
    if (o->surface) wl_surface_destroy(o->surface);
    wl_output_destroy(o->output);
  }
  s.outputs.clear();
  if (s.lock) ext_session_lock_v1_destroy(s.lock);
  if (s.manager) ext_session_lock_manager_v1_destroy(s.manager);
  if (s.shm) wl_shm_destroy(s.shm);
  if (s.compositor) wl_compositor_destroy(s.compositor);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
}

}  // namespace

int main(int argc, char **argv) {
  int exit_code = 0, lock_after_ms = 0;
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--exit-code") {
      exit_code = std::atoi(argv[++i]);
    } else if (arg == "--lock-after") {
      lock_after_ms = std::atoi(argv[++i]);
    } else if (arg == "--pid-file") {
      if (std::FILE *f = std::fopen(argv[++i], "w")) {
        std::fprintf(f, "%d\n", static_cast<int>(getpid()));
        std::fclose(f);
      }
    }
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGUSR1);
  sigaddset(&signals, SIGUSR2);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  int signal_fd = signalfd(-1, &signals, SFD_CLOEXEC);

  Saver s;
  if (const char *fd = std::getenv(guardian::kChannelVariable)) s.channel.emplace(base::UniqueFd(std::atoi(fd)));
  wl_display *display = wl_display_connect(nullptr);
  if (!display) return 70;
  wl_registry *registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &s);
  wl_display_roundtrip(display);
  if (!s.compositor || !s.shm || !s.manager) {
    close_all(s, display, registry);
    return 71;
  }
  for (auto &o : s.outputs) wl_output_set_user_data(o->output, s.shm);

  using Clock = std::chrono::steady_clock;
  const auto lock_at = Clock::now() + std::chrono::milliseconds(lock_after_ms);
  auto next_beat = Clock::now();
  for (;;) {
    if (!s.lock && Clock::now() >= lock_at) {
      s.lock = ext_session_lock_manager_v1_lock(s.manager);
      ext_session_lock_v1_add_listener(s.lock, &kLockListener, &s);
      for (auto &o : s.outputs) cover_output(s, *o);
    }
    if (s.finished) {  // another locker holds the session
      close_all(s, display, registry);
      return 3;
    }
    if (s.channel && Clock::now() >= next_beat) {
      s.channel->send({guardian::MessageKind::beat});
      next_beat = Clock::now() + std::chrono::milliseconds(500);
    }
    wl_display_flush(display);
    pollfd p[2] = {{wl_display_get_fd(display), POLLIN, 0}, {signal_fd, POLLIN, 0}};
    if (poll(p, 2, 100) < 0) continue;
    if (p[0].revents && wl_display_dispatch(display) < 0) {
      close_all(s, display, registry);
      return 72;
    }
    if (p[1].revents) {
      signalfd_siginfo info{};
      if (read(signal_fd, &info, sizeof info) != sizeof info) continue;
      if (info.ssi_signo == SIGUSR2) {
        // Stuck: neither beats nor the compositor are answered again.
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
      }
      if (s.channel) s.channel->send({guardian::MessageKind::unlocked});
      if (s.lock && s.locked) {
        ext_session_lock_v1_unlock_and_destroy(s.lock);
        s.lock = nullptr;
      }
      wl_display_roundtrip(display);
      close_all(s, display, registry);
      return exit_code;
    }
  }
}
