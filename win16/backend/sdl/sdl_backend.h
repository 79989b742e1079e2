// The desktop back-end, over SDL2. A screen saver's window that covers the
// screen is shown as one borderless host window over every monitor, kept
// above the others, the layer composing its frames straight into that
// window's surface (or, where the surface's pixels are not the layer's,
// into a buffer converted from at each frame); otherwise each
// top-level window of the layer is a borderless host window of its own,
// with the layer's frame, moved by its caption through the host. On a
// high-density screen each of the layer's pixels is a square of host
// pixels (host_scale.h): the layer sees a screen of the host's size over
// the scale and input in its own pixels, and knows nothing of the scale.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "backend/backend.h"
#include "backend/sdl/sdl_sound.h"
#include "backend/sdl/desktop_clock.h"
#include "backend/sdl/host_scale.h"
#include "backend/sdl/x11_monitors.h"
#include "backend/sdl/sdl_cursors.h"
#include "backend/sdl/x11_screen_lock.h"
#include "common/result.h"

namespace win16::backend {

class SdlBackend final : public Backend,
                         public DisplayDriver,
                         public InputDriver,
                         public ClockDriver,
                         public CursorDriver,
                         public ScreenLockDriver {
 public:
  static Result<std::unique_ptr<SdlBackend>> start();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend &) = delete;
  SdlBackend &operator=(const SdlBackend &) = delete;

  void attach(Host &host) override;
  std::string_view name() const override { return "sdl"; }
  DisplayDriver &display() override { return *this; }
  InputDriver &input() override { return *this; }
  ClockDriver &clock() override { return *this; }
  SoundDriver *sound() override { return &sound_; }
  CursorDriver *cursor() override { return this; }
  ScreenLockDriver *screen_lock() override { return this; }
  std::vector<Display> displays() const override;
  void set_displays(std::vector<Display>) override {}
  uint64_t now_ms() override;
  std::chrono::system_clock::time_point wall_clock() override { return std::chrono::system_clock::now(); }
  PixelBuffer begin_frame(ScreenSize size, std::span<const Surface> windows) override;
  void present(std::span<const Area> damage, std::span<const Surface> windows) override;
  bool poll(InputEvent &event) override;
  void wait(std::optional<uint64_t> deadline_ms) override;
  void wake() override;
  bool grab_input(bool grab) override;
  void lock_screen(bool on) override;
  LockStatus lock_status() const override;
  std::string_view lock_guardian() const override;
  std::pair<int, int> pointer() override;
  void set_cursor_image(const CursorImage &image) override;
  void show_cursor(bool shown) override;
  void warp_cursor(int x, int y) override;

 private:
  SdlBackend() = default;

  // One host window: the whole screen, or one top-level window's.
  struct HostWindow {
    SDL_Window *window = nullptr;
    uint32_t layer_id = 0;  // 0: the screen
    Area bounds;            // in the layer's screen pixels
    int caption_height = 0;
    int scale = 1;      // host pixels each way to one of the layer's
    bool fresh = true;  // nothing shown in it yet
    ~HostWindow();
  };

  // Video
  // Whether the frame shows as one screen, in the screen window.
  bool shows_screen(std::span<const Surface> windows) const;
  // The screen's window, made or brought to the monitors' size first.
  HostWindow *screen_window();
  void show_frame(std::span<const Area> damage);
  void show_windows(std::span<const Surface> windows, std::span<const Area> damage);
  void copy_to(HostWindow &host, const uint32_t *pixels, int pitch_pixels, const Area &from,
               std::span<const Area> damage);
  HostWindow *host_for_sdl(uint32_t sdl_id);
  Area host_bounds() const;  // the union of the monitors, in the host's pixels
  // The monitors in the host's pixels: RandR's when the server lists them,
  // else SDL's displays, the first primary.
  std::vector<Display> host_displays() const;
  // A length or place in host pixels as the layer's, and back.
  int to_layer(int host) const { return backend::to_layer(host, scale_); }
  int to_host(int layer) const { return layer * scale_; }
  void keep_above(HostWindow &host);
  static SDL_HitTestResult hit_test(SDL_Window *window, const SDL_Point *at, void *data);

  // Events
  void pump_sdl();
  void translate(const SDL_Event &e);
  void key(const SDL_KeyboardEvent &k, bool down);
  void text(const char *utf8);
  void mouse(const SDL_Event &e);
  void window_event(const SDL_WindowEvent &w);
  void system_event(const SDL_Event &e);
  // Has the changes of RandR's monitors told on SDL's connection, which
  // its wait watches, once a host window gives the connection.
  void listen_for_monitors();
  void push(const InputEvent &e) { events_.push_back(e); }

  // The lock
  bool on_x11() const;
  void attach_lock(HostWindow *screen);
  // Runs the lock's due work from the message loop; a change of its
  // status becomes a LockChanged event.
  void tend_lock();
  std::optional<uint64_t> lock_due_ms();

  Host *host_ = nullptr;
  SdlHostTime host_time_;
  DesktopClock clock_{host_time_};
  uint64_t start_ticks_ = 0;
  uint64_t last_pump_ = 0;  // the clock's time when the host's events were last taken
  uint32_t wake_event_ = 0;
  std::deque<InputEvent> events_;
  // The KeyDown still waiting in events_ whose character may come as text.
  std::optional<size_t> text_target_;
  uint8_t fallback_char_ = 0;  // what a key stroke's own key typed, for Alt strokes

  // A window another program made for the screen (ORVANTA_SDL_WINDOW, an X
  // window id), as XScreenSaver hands one to its display modes: the screen
  // is shown in it and its size is the screen's; the program that made it
  // owns the input, so none is taken from it.
  bool guest_ = false;
  int scale_ = 1;
  std::string scale_from_;  // what chose the scale, for the trace
  std::unique_ptr<HostWindow> screen_;
  // Where the layer composes the screen: the screen window's own surface
  // (direct), or, where its pixels are not the layer's, these.
  struct Frame {
    bool direct = false;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
  } frame_;
  std::map<uint32_t, std::unique_ptr<HostWindow>> windows_;  // by the layer's id
  SdlCursors cursors_;
  bool grabbed_ = false;
  X11ScreenLock lock_;
  X11Monitors monitors_;
  bool screen_lost_ = false;       // another client destroyed the screen's window
  bool unsupported_lock_ = false;  // asked for where no lock can be had
  SdlSound sound_;
};

}  // namespace win16::backend
