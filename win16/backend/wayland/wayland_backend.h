// The Wayland back-end, on libwayland-client and xkbcommon. A screen
// saver's window that covers the screen is shown on every output in a
// surface of its own, each with that output's part of the layer's screen:
// full-screen xdg-shell windows, or, while the screen is locked, the
// session lock's surfaces (ext-session-lock-v1). Otherwise each top-level
// window of the layer is an xdg-shell window with the layer's own frame,
// moved by its caption through the shell.
//
// Pixels go to the compositor in shared-memory buffers (shm_buffers.h),
// only the rectangles that changed, at most one picture per surface per
// frame the compositor asks for. One thread: the waits are on the
// display's descriptor and an eventfd that wake() writes.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/wayland/cursor_images.h"
#include "backend/wayland/monotonic_time.h"
#include "backend/wayland/shm_buffers.h"
#include "backend/wayland/wayland_keyboard.h"
#include "backend/wayland/wl_ptr.h"
#include "common/result.h"
#include "ext-session-lock-v1-client-protocol.h"
#include "guardian/compositor_lock_link.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace win16::backend {

// What the compositor offers of what the back-end asks for.
struct WaylandGlobals {
  WlPtr<wl_compositor, wl_compositor_destroy> compositor;
  WlPtr<wl_shm, wl_shm_destroy> shm;
  WlPtr<xdg_wm_base, xdg_wm_base_destroy> wm_base;
  WlPtr<wl_seat, wl_seat_destroy> seat;
  WlPtr<zxdg_output_manager_v1, zxdg_output_manager_v1_destroy> output_manager;
  WlPtr<ext_session_lock_manager_v1, ext_session_lock_manager_v1_destroy> lock_manager;
  WlPtr<zxdg_decoration_manager_v1, zxdg_decoration_manager_v1_destroy> decoration_manager;
  // What a screen saver cannot do without.
  bool enough() const { return compositor && shm && wm_base && seat; }
};

class WaylandBackend final : public Backend,
                             public DisplayDriver,
                             public InputDriver,
                             public ClockDriver,
                             public CursorDriver,
                             public ScreenLockDriver {
 public:
  static Result<std::unique_ptr<WaylandBackend>> start();
  ~WaylandBackend() override;
  WaylandBackend(const WaylandBackend &) = delete;
  WaylandBackend &operator=(const WaylandBackend &) = delete;

  void attach(Host &host) override { host_ = &host; }
  std::string_view name() const override { return "wayland"; }
  DisplayDriver &display() override { return *this; }
  InputDriver &input() override { return *this; }
  ClockDriver &clock() override { return *this; }
  ScreenLockDriver *screen_lock() override { return this; }
  CursorDriver *cursor() override { return this; }

  std::vector<Display> displays() const override;
  void set_displays(std::vector<Display>) override {}
  PixelBuffer begin_frame(ScreenSize size, std::span<const Surface> windows) override;
  void present(std::span<const Area> damage, std::span<const Surface> windows) override;

  bool poll(InputEvent &event) override;
  std::pair<int, int> pointer() override { return pointer_at_; }
  // The shell gives no client the keyboard and the pointer alone; the
  // session lock is what keeps them.
  bool grab_input(bool grab) override { return !grab; }

  uint64_t now_ms() override;
  std::chrono::system_clock::time_point wall_clock() override { return std::chrono::system_clock::now(); }
  void wait(std::optional<uint64_t> deadline_ms) override;
  void wake() override;

  void set_cursor_image(const CursorImage &image) override;
  void show_cursor(bool shown) override;
  // No client moves the pointer on Wayland.
  void warp_cursor(int, int) override {}

  void lock_screen(bool on) override;
  LockStatus lock_status() const override;
  // The guardian starts the program again should it die or hang while
  // the session is locked; it only supervises, as the compositor keeps
  // the session locked meanwhile.
  std::string_view lock_guardian() const override { return globals_.lock_manager ? "orvanta-guardian" : ""; }
  std::string_view lock_guardian_option() const override { return "--compositor-lock"; }

 private:
  WaylandBackend() = default;

  struct Output {
    WaylandBackend *backend = nullptr;
    uint32_t global = 0;
    WlPtr<wl_output, wl_output_destroy> output;
    WlPtr<zxdg_output_v1, zxdg_output_v1_destroy> xdg;
    Area mode;     // where wl_output puts it, and its mode's size
    Area logical;  // xdg-output's, in the compositor's logical pixels
    int refresh_hz = 60;
    bool done = false;
    Area bounds() const { return logical.width > 0 ? logical : mode; }
  };

  // A surface of the back-end's: a part of the screen on one output, or
  // one of the layer's top-level windows. The role objects come after the
  // surface, so that they go first.
  struct View {
    WaylandBackend *backend = nullptr;
    uint32_t layer_id = 0;  // 0: the screen's part on an output
    uint32_t output = 0;    // the output's global, for the screen's
    WlPtr<wl_surface, wl_surface_destroy> surface;
    WlPtr<xdg_surface, xdg_surface_destroy> xdg;
    WlPtr<xdg_toplevel, xdg_toplevel_destroy> toplevel;
    WlPtr<zxdg_toplevel_decoration_v1, zxdg_toplevel_decoration_v1_destroy> decoration;
    WlPtr<ext_session_lock_surface_v1, ext_session_lock_surface_v1_destroy> lock_surface;
    WlPtr<wl_callback, wl_callback_destroy> frame;
    std::unique_ptr<ShmBuffers> buffers;
    Area bounds;  // in the layer's screen pixels
    int width = 0, height = 0;
    int caption_height = 0;
    bool enabled = true;
    bool configured = false;
    bool fresh = true;          // to be shown whole
    bool shown = false;         // the compositor has shown a picture of it
    std::vector<Area> pending;  // changed, not yet shown (the layer's pixels)
    // The pointer is over no surface once its surface is gone.
    ~View() {
      if (backend && backend->pointer_view_ == this) backend->pointer_view_ = nullptr;
    }
  };

  enum class LockState {
    Off,
    Asked,    // the compositor has not said yet
    Locked,   // it said the session is locked
    Refused,  // no session lock, or the compositor would not give it
    Lost,     // the compositor ended a lock it had given
  };

  // The connection
  bool connect();
  static void global_added(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version);
  static void global_removed(void *data, wl_registry *registry, uint32_t name);
  // Reads what the compositor sent, waiting up to timeout_ms (-1: no
  // limit) on it and on the wake descriptor, and dispatches it.
  void read_display(int timeout_ms);
  // The compositor is gone or ended the connection: the process ends, and
  // a session it locked stays locked.
  [[noreturn]] void connection_lost();
  void push(const InputEvent &e) { events_.push_back(e); }
  void trace(std::string_view event, std::string_view detail);

  // Outputs
  void add_output(uint32_t global, uint32_t version);
  wl_output *bind_output(uint32_t global, uint32_t version);
  void listen_to_xdg_output(Output &output);
  Output *output_by_global(uint32_t global);
  Area origin() const;  // the union's top-left corner, in compositor pixels

  // Input
  void seat_capabilities(uint32_t capabilities);
  View *view_of(wl_surface *surface);
  void pointer_moved(wl_fixed_t x, wl_fixed_t y);
  void pointer_button(uint32_t serial, uint32_t button, uint32_t state);
  // A key held: the compositor leaves its repeat to the client, at the
  // rate it names.
  void key_event(uint32_t evdev, bool down);
  void repeat_keys();
  // The pointer shows the layer's cursor, or none, over the back-end's
  // surfaces; done again at each entry, as the compositor asks.
  void apply_cursor();

  // Presenting
  void show_screen(std::span<const Area> damage);
  void show_windows(std::span<const Surface> windows, std::span<const Area> damage);
  // The screen's views match the outputs and the lock: one for each
  // output, lock surfaces while a lock is asked for or held.
  void sync_screen_views();
  std::unique_ptr<View> make_screen_view(const Output &output);
  std::unique_ptr<View> make_window_view(const Surface &surface);
  // The view's shell window, with the listeners given and this program's
  // application id; false when the shell makes none.
  bool make_toplevel(View &v, const xdg_surface_listener &surface_listener,
                     const xdg_toplevel_listener &toplevel_listener, const char *title);
  void view_configured(View &view);
  void draw(View &view, const ShmBuffers::Source &source, std::span<const Area> damage,
            const ShmBuffers::Overlay *over = nullptr);
  void redraw_from_screen(View &view);
  static void frame_done(void *data, wl_callback *callback, uint32_t time);
  // The shell asks a window to close: the layer hears it as the user's
  // close of that window.
  static void view_closed(void *data, xdg_toplevel *toplevel);
  bool lock_surfaces() const { return lock_state_ == LockState::Asked || lock_state_ == LockState::Locked; }

  // The lock
  void lock_answered(ext_session_lock_v1 *lock, bool locked);
  // A lock refused or lost is asked for again now and then, as the X11
  // lock asks again for its grabs: once the other locker lets go, the
  // session is locked again under the saver's password.
  void ask_lock_again();
  void ask_lock_again_if_due();

  Host *host_ = nullptr;
  MonotonicTime host_time_;
  DesktopClock clock_{host_time_};
  uint64_t start_ms_ = 0;
  uint64_t last_read_ms_ = UINT64_MAX;
  int wake_fd_ = -1;
  std::deque<InputEvent> events_;

  // Declared before what is made on it, so that it closes last.
  struct DisplayClose {
    void operator()(wl_display *d) const { wl_display_disconnect(d); }
  };
  std::unique_ptr<wl_display, DisplayClose> display_;
  WlPtr<wl_registry, wl_registry_destroy> registry_;
  WaylandGlobals globals_;
  std::vector<std::unique_ptr<Output>> outputs_;

  WlPtr<wl_keyboard, wl_keyboard_destroy> keyboard_;
  WlPtr<wl_pointer, wl_pointer_destroy> pointer_;
  WaylandKeyboard keys_;
  int repeat_rate_ = 25;     // strokes a second; 0: none
  int repeat_delay_ = 600;   // ms before the first
  uint32_t repeat_key_ = 0;  // the evdev code of the key repeating, 0 for none
  uint64_t repeat_due_ = 0;
  View *pointer_view_ = nullptr;
  std::pair<int, int> pointer_at_{0, 0};
  uint32_t pointer_serial_ = 0;  // of the pointer's last entry
  std::unique_ptr<CursorImages> cursor_images_;
  WlPtr<wl_surface, wl_surface_destroy> cursor_surface_;
  wl_buffer *cursor_buffer_ = nullptr;  // cursor_images_'s
  int cursor_hot_x_ = 0, cursor_hot_y_ = 0;
  bool cursor_shown_ = true;

  static const ext_session_lock_v1_listener kLockListener;
  WlPtr<ext_session_lock_v1, ext_session_lock_v1_destroy> lock_;
  LockState lock_state_ = LockState::Off;
  // While refused or lost: the lock asked for again, which takes the
  // place of lock_ once the compositor gives it, and when that is due.
  WlPtr<ext_session_lock_v1, ext_session_lock_v1_destroy> lock_again_;
  std::optional<uint64_t> lock_again_at_;
  // The guardian's channel, when this run is its child, from the first
  // lock on: told of the lock and the unlock, and beaten from the loop.
  std::optional<guardian::CompositorLockLink> guardian_;

  bool covered_ = false;
  // The screen as the layer composed it, when a window covers it: each
  // output's surface shows its part, drawn from here into the buffers the
  // compositor has released, at the output's own pace.
  Image screen_;
  std::vector<std::unique_ptr<View>> screen_views_;
  std::map<uint32_t, std::unique_ptr<View>> window_views_;  // by the layer's id
};

}  // namespace win16::backend
