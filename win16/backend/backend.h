// What the layer stands on: a screen, input, a clock and sound. Only the
// window manager talks to a back-end; a back-end knows nothing of windows
// beyond the surfaces it is handed.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace win16::backend {

struct ScreenSize {
  int width = 1024;
  int height = 768;
};

// One top-level window's pixels, in screen coordinates, bottom to top.
struct Surface {
  uint32_t id = 0;  // stable for the window's life
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  const uint32_t *pixels = nullptr;  // 0x00RRGGBB, rows of width pixels
  std::string_view title;
  bool active = false;
};

// Sound as the layer hands it over: PCM, interleaved channels, 8-bit
// unsigned or 16-bit signed little-endian samples.
struct SoundFormat {
  int rate = 0;
  int channels = 0;
  int bits = 0;
};

// Keys are numbered as the layer numbers them (the virtual-key codes), so
// the layer passes them up without a table of its own.
struct InputEvent {
  enum class Type : uint8_t { KeyDown, KeyUp, Char, MouseMove, ButtonDown, ButtonUp, Quit };
  Type type = Type::MouseMove;
  uint16_t key = 0;  // KeyDown, KeyUp
  uint8_t ch = 0;    // Char: one character of the Windows ANSI set
  int x = 0;         // mouse events: screen position
  int y = 0;
  uint8_t button = 0;  // 0 left, 1 right, 2 middle
};

// What a back-end may ask of the layer above it. The scripted user needs to
// find controls and see the screen; a desktop back-end needs the surfaces.
class Host {
 public:
  virtual ~Host() = default;
  virtual std::vector<Surface> surfaces() = 0;
  virtual uint32_t desktop_color() = 0;
  // Screen position of the middle of control `id` in the active window.
  virtual std::optional<std::pair<int, int>> control_center(int id) = 0;
  // Screen position of line `item` of list box `id` in the active window,
  // scrolled into view first.
  virtual std::optional<std::pair<int, int>> list_item_center(int id, int item) = 0;
  virtual void trace(std::string_view event, std::string_view detail) = 0;
  // The script is used up and the program waits for input: end the run.
  virtual void end_run(int exit_code) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual void attach(Host &host) = 0;
  virtual std::string_view name() const = 0;
  virtual ScreenSize screen_size() const = 0;
  // The machine's display settings; a back-end that shows a real screen
  // may keep its own size.
  virtual void set_screen_size(ScreenSize size) = 0;

  // Milliseconds since the back-end started; the headless clock is virtual
  // and moves only while the program waits.
  virtual uint64_t now_ms() = 0;
  // Calendar time, following the same clock.
  virtual std::chrono::system_clock::time_point wall_clock() = 0;

  // The window manager calls this after painting; surfaces run bottom to top.
  virtual void present(std::span<const Surface> surfaces) = 0;

  // Takes one waiting input event, without blocking. Cheap when none waits.
  virtual bool poll(InputEvent &event) = 0;
  // Blocks until input waits or the clock reaches deadline_ms (none: no
  // deadline). The headless back-end runs its script from here.
  virtual void wait(std::optional<uint64_t> deadline_ms) = 0;

  // Sound, for one stream at a time: what play hands over is heard after
  // what came before it. The layer keeps the time of each buffer by its
  // own clock, so a device only has to play, pause and drop.
  virtual void sound_play(const SoundFormat &format, std::span<const uint8_t> pcm) = 0;
  virtual void sound_pause(bool paused) = 0;
  // Drops what was handed over and not yet heard.
  virtual void sound_stop() = 0;
};

}  // namespace win16::backend
