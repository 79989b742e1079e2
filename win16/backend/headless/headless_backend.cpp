#include "backend/headless/headless_backend.h"

#include <algorithm>

#include "backend/headless/us_keyboard.h"
#include "common/bounded_file.h"
#include "backend/headless/png_writer.h"

namespace win16::backend {

HeadlessBackend::HeadlessBackend() : start_time_(std::chrono::system_clock::now()) {}

Result<void> HeadlessBackend::load_script_file(const std::string &path) {
  // A regular file of a bounded size, as every file the layer reads.
  auto text = read_bounded_file(path);
  if (!text) return Error{"cannot read the script: " + text.error()};
  return load_script(*text, path);
}

Result<void> HeadlessBackend::load_script(std::string_view text, std::string_view name) {
  auto parsed = parse_script(text, name);
  if (!parsed) return Error{parsed.error()};
  for (auto &s : parsed.value()) steps_.push_back(std::move(s));
  return {};
}

void HeadlessBackend::set_displays(std::vector<Display> displays) {
  if (displays.empty()) return;
  displays_ = std::move(displays);
  // The pointer stays on the screen, as a host's does when a monitor goes.
  const ScreenSize size = screen_size_of(displays_);
  mouse_x_ = std::clamp(mouse_x_, 0, size.width - 1);
  mouse_y_ = std::clamp(mouse_y_, 0, size.height - 1);
}

bool HeadlessBackend::poll(InputEvent &event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

void HeadlessBackend::wait(std::optional<uint64_t> deadline) {
  if (!events_.empty()) return;
  for (;;) {
    if (waiting_until_) {
      // A running wait step: time runs to the program's next deadline or to
      // the end of the step, whichever comes first.
      if (deadline && *deadline <= *waiting_until_ && *deadline > now_) {
        if (*deadline > now_) now_ = *deadline;
        return;
      }
      now_ = std::max(now_, *waiting_until_);
      waiting_until_.reset();
    }
    if (!run_steps()) {
      if (automation_) automation_->end_run(3);
      return;
    }
    if (!events_.empty()) return;
  }
}

bool HeadlessBackend::run_steps() {
  while (next_step_ < steps_.size()) {
    const ScriptStep &step = steps_[next_step_++];
    act(step);
    if (waiting_until_ || !events_.empty()) return true;
  }
  return waiting_until_.has_value();
}

void HeadlessBackend::key(uint16_t vk, bool down) {
  InputEvent e{down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, vk};
  // The scan codes of a PC keyboard's set 1 are not kept: the key's own
  // number stands in, as it did before there was a host keyboard.
  e.scan = static_cast<uint8_t>(vk);
  if (vk == 0x10) shift_ = down;
  if (vk == 0x14 && down) caps_lock_ = !caps_lock_;
  if (down) e.ch = char_for_key(vk, shift_, caps_lock_);
  events_.push_back(e);
}

void HeadlessBackend::press(uint16_t vk) {
  key(vk, true);
  key(vk, false);
}

PixelBuffer HeadlessBackend::begin_frame(ScreenSize size, std::span<const Surface>) {
  const bool resized = shown_.width != size.width || shown_.height != size.height;
  if (resized) {
    shown_.width = std::max(0, size.width);
    shown_.height = std::max(0, size.height);
    shown_.pixels.assign(static_cast<size_t>(shown_.width) * static_cast<size_t>(shown_.height), 0);
  }
  return {shown_.pixels.data(), shown_.width, shown_.height, shown_.width, resized, true};
}

void HeadlessBackend::present(std::span<const Area> damage, std::span<const Surface>) {
  // A long run keeps only the latest presents: tests look at a few.
  if (presented_.size() >= 4096) presented_.erase(presented_.begin(), presented_.begin() + 2048);
  presented_.push_back({now_, std::vector<Area>(damage.begin(), damage.end())});
}

void HeadlessBackend::type(std::string_view text) {
  for (unsigned char ch : text) {
    auto stroke = stroke_for_char(ch);
    if (!stroke) {
      // No key of the layout types it: the character arrives on its own.
      InputEvent e{InputEvent::Type::Char};
      e.ch = ch;
      events_.push_back(e);
      continue;
    }
    const bool was_shifted = shift_;
    if (stroke->shift != was_shifted) key(0x10, stroke->shift);
    // Caps Lock turns the letters around, and the typed text must not.
    if (caps_lock_ && stroke->key >= 'A' && stroke->key <= 'Z') shift_ = !shift_;
    press(stroke->key);
    if (caps_lock_ && stroke->key >= 'A' && stroke->key <= 'Z') shift_ = !shift_;
    if (stroke->shift != was_shifted) key(0x10, was_shifted);
  }
}

void HeadlessBackend::click_at(int x, int y, int clicks) {
  mouse_x_ = x;
  mouse_y_ = y;
  InputEvent move{InputEvent::Type::MouseMove};
  move.x = x;
  move.y = y;
  events_.push_back(move);
  for (int i = 0; i < clicks; ++i) {
    InputEvent down{InputEvent::Type::ButtonDown};
    down.x = x;
    down.y = y;
    events_.push_back(down);
    InputEvent up = down;
    up.type = InputEvent::Type::ButtonUp;
    events_.push_back(up);
  }
}

void HeadlessBackend::fail(const ScriptStep &step, std::string_view why) {
  if (host_) host_->trace("script", "line " + std::to_string(step.line) + ": " + std::string(why));
}

void HeadlessBackend::screenshot(const std::string &file) {
  if (!host_) return;
  auto written = write_png(file, host_->screen());
  host_->trace("screenshot", written ? file : written.error());
}

void HeadlessBackend::act(const ScriptStep &step) {
  using K = ScriptStep::Kind;
  switch (step.kind) {
    case K::Wait:
      waiting_until_ = now_ + step.ms;
      break;
    case K::Key:
      press(step.key);
      break;
    case K::KeyDown:
      key(step.key, true);
      break;
    case K::KeyUp:
      key(step.key, false);
      break;
    case K::Type:
      type(step.text);
      break;
    case K::Move: {
      mouse_x_ = step.x;
      mouse_y_ = step.y;
      InputEvent move{InputEvent::Type::MouseMove};
      move.x = step.x;
      move.y = step.y;
      events_.push_back(move);
      break;
    }
    case K::ClickAt:
      click_at(step.x, step.y, 1);
      break;
    case K::ClickControl:
    case K::DoubleClickControl: {
      auto at = automation_ ? automation_->control_center(step.id) : std::nullopt;
      if (!at) {
        fail(step, "no control " + std::to_string(step.id) + " in the active window");
        break;
      }
      click_at(at->first, at->second, step.kind == K::ClickControl ? 1 : 2);
      break;
    }
    case K::Select:
    case K::DoubleClickItem: {
      auto at = automation_ ? automation_->list_item_center(step.id, step.item) : std::nullopt;
      if (!at) {
        fail(step, "no line " + std::to_string(step.item) + " in list box " + std::to_string(step.id));
        break;
      }
      click_at(at->first, at->second, step.kind == K::Select ? 1 : 2);
      break;
    }
    case K::Screenshot:
      screenshot(step.text);
      break;
    case K::Displays:
      set_displays(step.displays);
      events_.push_back({InputEvent::Type::DisplaysChanged});
      break;
  }
}

}  // namespace win16::backend
