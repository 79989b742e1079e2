// A Wayland desktop for a test: sway, headless, from a Debian root of its
// own (tests/wayland/make_root.sh), on a socket it picks in a runtime
// folder of the test's that programs of this machine reach too; the same
// root's grim takes screenshots, wtype types, swaylock asks whether the
// session can still be locked. Everything it started ends with it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/guardian/support/x_session.h"
#include "support/png_reader.h"

namespace test {

// The colour the session's desktop shows where no window is: neither black
// nor anything a saver draws.
inline constexpr uint32_t kWaylandDesktop = 0x3a6ea5;
// How many pixels of a shot are the desktop's colour.
long desktop_pixels(const PngImage &shot);

struct WaylandRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct WaylandOutput {
  std::string name;
  int width = 0, height = 0;
};

class WaylandSession {
 public:
  // Empty (with why) when sway cannot run here: not root, no root made
  // (ORVANTA_WAYLAND_ROOT names it, else the build's), or sway did not come up.
  static std::unique_ptr<WaylandSession> start(std::string &why);
  ~WaylandSession();
  WaylandSession(const WaylandSession &) = delete;
  WaylandSession &operator=(const WaylandSession &) = delete;

  // What a program of this machine is given to reach the compositor.
  const std::string &wayland_display() const { return display_; }
  const std::string &runtime_dir() const { return runtime_; }
  // The DISPLAY of sway's Xwayland, which X11 programs of this machine
  // reach on its abstract socket; empty when the root has no Xwayland.
  const std::string &x_display() const { return x_display_; }

  // swaymsg with these arguments; its output when it succeeded.
  std::optional<std::string> swaymsg(const std::vector<std::string> &args);
  // The outputs sway has now, from swaymsg -t get_outputs.
  std::vector<WaylandOutput> outputs();
  // A new headless output; true when sway made it.
  bool create_output();
  // The whole desktop as grim saw it, also kept in path; empty if grim
  // failed.
  PngImage screenshot(const std::string &path);
  // Keys through the virtual keyboard: text as typed, a key by its
  // xkb name (Return, space, Escape...).
  bool type(const std::string &text);
  bool key(const std::string &name);
  // A key held down for so long, then let go.
  bool hold_key(const std::string &name, std::chrono::milliseconds held);
  // A key with a modifier held (alt, ctrl, shift).
  bool chord(const std::string &modifier, const std::string &name);
  // Whether a locker gets the session locked now: swaylock, given up to
  // timeout to say so, then unlocked and ended.
  bool can_lock(std::chrono::milliseconds timeout = std::chrono::seconds(3));
  // Locks the session with a swaylock that holds it until the session
  // ends, as another locker would; true once it is locked (within 3 s).
  bool hold_lock();
  // The locker of hold_lock() unlocks and ends, as one does after its
  // password; true once it has ended (within 3 s).
  bool release_lock();
  // The pointer, a virtual one the session holds from the first use on:
  // moved to x, y of the desktop, then its left button pressed and let go
  // there; true once sway has taken both.
  bool click(int x, int y);
  // Where sway shows the window titled title (its rect in the tree);
  // nothing while it shows none.
  std::optional<WaylandRect> window_rect(const std::string &title);
  // Opens a foot window, which sway's inhibit_idle rule makes keep the
  // screen awake while it is open; true once sway shows it (within 5 s).
  bool open_awake_window();
  // Closes it again; true once sway no longer shows it (within 5 s).
  bool close_awake_window();
  // Ends the compositor, as a crash of it would end the session.
  void end_compositor();
  // The compositor's own log.
  std::string log() const;

 private:
  WaylandSession() = default;
  // argv run in the root with the session's environment; its exit code
  // within timeout (nothing after it), its output in *output.
  std::optional<int> run(const std::vector<std::string> &argv, std::string *output = nullptr,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));
  std::vector<std::string> in_root(const std::vector<std::string> &argv, const std::string &output) const;

  std::string root_, runtime_, display_, swaysock_, x_display_;
  // Sends a line to the virtual pointer; true once it says it is done.
  bool tell_pointer(const std::string &line);

  std::unique_ptr<Program> sway_, keyboard_, lock_, awake_, pointer_;
  int pointer_commands_ = -1, pointer_replies_ = -1;
};

}  // namespace test
