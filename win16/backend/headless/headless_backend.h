// The headless back-end: no display, a virtual clock that jumps to the next
// deadline whenever the program waits, and a scripted user whose steps run
// each time the program is idle. It has every driver, and plays the user
// through what the layer offers as its automation.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/headless/script.h"

namespace win16::backend {

class HeadlessBackend final : public Backend,
                              public DisplayDriver,
                              public InputDriver,
                              public ClockDriver,
                              public SoundDriver,
                              public CursorDriver,
                              public ScreenLockDriver {
 public:
  HeadlessBackend();

  Result<void> load_script_file(const std::string &path);
  Result<void> load_script(std::string_view text, std::string_view name = "script");
  // Calendar time at clock 0 (default: the host's time at start).
  void set_start_time(std::chrono::system_clock::time_point t) { start_time_ = t; }
  // An event of a host that the script has no step for (a close request,
  // a focus change), as tests make them.
  void host_event(const InputEvent &event) { events_.push_back(event); }
  bool script_done() const { return next_step_ >= steps_.size() && !waiting_until_; }

  // The layer's host; the scripted user also needs its automation.
  void attach(Host &host) override {
    host_ = &host;
    automation_ = host.automation();
  }
  std::string_view name() const override { return "headless"; }
  DisplayDriver &display() override { return *this; }
  InputDriver &input() override { return *this; }
  ClockDriver &clock() override { return *this; }
  SoundDriver *sound() override { return this; }
  CursorDriver *cursor() override { return this; }
  ScreenLockDriver *screen_lock() override { return this; }

  std::vector<Display> displays() const override { return displays_; }
  void set_displays(std::vector<Display> displays) override;
  uint64_t now_ms() override {
    ++clock_reads_;
    return now_;
  }
  // How often the clock was read, by the layer for itself or for the
  // program, so that a test can tell work that looks at it from work that
  // does not.
  uint64_t clock_reads() const { return clock_reads_; }
  std::chrono::system_clock::time_point wall_clock() override { return start_time_ + std::chrono::milliseconds(now_); }
  PixelBuffer begin_frame(ScreenSize size, std::span<const Surface> windows) override;
  void present(std::span<const Area> damage, std::span<const Surface> windows) override;
  bool poll(InputEvent &event) override;
  void wait(std::optional<uint64_t> deadline_ms) override;
  void wake() override {}
  bool sleeps() const override { return false; }
  bool grab_input(bool grab) override {
    grabbed_ = grab;
    return true;
  }
  // The virtual user has no way around a lock but the program's own; a
  // test may have it refused, as another program holding the keyboard would.
  void lock_screen(bool on) override {
    lock_.on = on;
    lock_.held = on && refusal_.empty() && !deferred_;
    lock_.reason = on ? refusal_ : std::string();
  }
  LockStatus lock_status() const override { return lock_; }
  // Or have it confirmed only later, as a compositor confirms a session
  // lock a moment after it was asked: until confirm_lock(), asked for and
  // not yet held, with nothing to say.
  void defer_lock() { deferred_ = true; }
  void confirm_lock() {
    deferred_ = false;
    lock_screen(lock_.on);
    events_.push_back({InputEvent::Type::LockChanged});
  }
  void refuse_lock(std::string reason) {
    refusal_ = std::move(reason);
    lock_screen(lock_.on);
    events_.push_back({InputEvent::Type::LockChanged});
  }
  std::pair<int, int> pointer() override { return {mouse_x_, mouse_y_}; }
  // Headless, the cursor is recorded: the last picture handed over, kept,
  // and whether it shows. It is not drawn into screenshots.
  void set_cursor_image(const CursorImage &image) override {
    cursor_ = image;
    const size_t n = image.pixels && image.width > 0 && image.height > 0 ? size_t(image.width) * image.height : 0;
    cursor_pixels_.assign(image.pixels, image.pixels + n);
    cursor_.pixels = cursor_pixels_.data();
  }
  void show_cursor(bool shown) override { cursor_shown_ = shown; }
  void warp_cursor(int x, int y) override {
    mouse_x_ = x;
    mouse_y_ = y;
  }
  // Headless, sound is recorded, each piece with the clock's time. A long
  // run keeps the first kMaxRecordedBytes of samples and the sizes after.
  static constexpr size_t kMaxRecordedBytes = size_t{32} << 20;
  void sound_play(const SoundFormat &format, std::span<const uint8_t> pcm) override {
    const bool keep = recorded_bytes_ + pcm.size() <= kMaxRecordedBytes;
    if (keep) recorded_bytes_ += pcm.size();
    sound_.push_back(
        {now_, format, keep ? std::vector<uint8_t>(pcm.begin(), pcm.end()) : std::vector<uint8_t>{}, pcm.size()});
  }
  void sound_pause(bool paused) override { sound_events_.push_back(paused ? "pause" : "restart"); }
  void sound_stop() override { sound_events_.push_back("stop"); }

  struct PlayedSound {
    uint64_t at_ms = 0;
    SoundFormat format;
    std::vector<uint8_t> pcm;  // empty past the recording's limit
    size_t bytes = 0;
  };
  const std::vector<PlayedSound> &played_sound() const { return sound_; }
  // "pause", "restart" and "stop", in order.
  const std::vector<std::string> &sound_events() const { return sound_events_; }

  // What reached the screen: one entry per present, at the clock's time.
  struct Presented {
    uint64_t at_ms = 0;
    std::vector<Area> damage;
  };
  const std::vector<Presented> &presented() const { return presented_; }
  // The frames' buffer, the screen as last presented; screenshots show the
  // screen as drawn so far, which the next frame brings here.
  const Image &shown() const { return shown_; }
  void forget_presented() { presented_.clear(); }
  bool cursor_shown() const { return cursor_shown_; }
  // The cursor's picture, whether it shows or not; pixels empty before any.
  const CursorImage &cursor_image() const { return cursor_; }
  const std::vector<uint32_t> &cursor_pixels() const { return cursor_pixels_; }
  bool grabbed() const { return grabbed_; }
  // Where the host's pointer is, as the scripted user or a warp left it.
  std::pair<int, int> mouse() const { return {mouse_x_, mouse_y_}; }

 private:
  // Runs steps until one hands input to the program or starts a wait.
  // Returns false when the script is used up.
  bool run_steps();
  void act(const ScriptStep &step);
  void press(uint16_t key);
  void key(uint16_t key, bool down);
  void type(std::string_view text);
  void click_at(int x, int y, int clicks);
  void screenshot(const std::string &file);
  void fail(const ScriptStep &step, std::string_view why);

  Host *host_ = nullptr;
  Automation *automation_ = nullptr;
  bool shift_ = false;
  bool caps_lock_ = false;
  bool cursor_shown_ = true;
  CursorImage cursor_;
  std::vector<uint32_t> cursor_pixels_;
  bool grabbed_ = false;
  LockStatus lock_;
  std::string refusal_;
  bool deferred_ = false;
  std::vector<Presented> presented_;
  Image shown_;
  std::vector<Display> displays_{Display{{0, 0, 1024, 768}, 60, true}};
  uint64_t now_ = 0;
  uint64_t clock_reads_ = 0;
  std::chrono::system_clock::time_point start_time_;
  std::vector<ScriptStep> steps_;
  size_t next_step_ = 0;
  std::optional<uint64_t> waiting_until_;
  std::deque<InputEvent> events_;
  int mouse_x_ = 0, mouse_y_ = 0;
  std::vector<PlayedSound> sound_;
  size_t recorded_bytes_ = 0;
  std::vector<std::string> sound_events_;
};

}  // namespace win16::backend
