#include "backend/headless/headless_backend.h"

#include <fstream>
#include <sstream>

#include "backend/compose.h"
#include "backend/keyboard_layout.h"
#include "backend/png_writer.h"

namespace win16::backend {

HeadlessBackend::HeadlessBackend() : start_time_(std::chrono::system_clock::now()) {}

Result<void> HeadlessBackend::load_script_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{"cannot read the script " + path};
  std::stringstream text;
  text << in.rdbuf();
  return load_script(text.str(), path);
}

Result<void> HeadlessBackend::load_script(std::string_view text, std::string_view name) {
  auto parsed = parse_script(text, name);
  if (!parsed) return Error{parsed.error()};
  for (auto &s : parsed.value()) steps_.push_back(std::move(s));
  return {};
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
      if (host_) host_->end_run(3);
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

void HeadlessBackend::press(uint16_t key) {
  events_.push_back({InputEvent::Type::KeyDown, key});
  events_.push_back({InputEvent::Type::KeyUp, key});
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
    if (stroke->shift) events_.push_back({InputEvent::Type::KeyDown, 0x10});
    press(stroke->key);
    if (stroke->shift) events_.push_back({InputEvent::Type::KeyUp, 0x10});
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
  std::vector<Surface> surfaces;
  uint32_t desktop = 0;
  if (host_) {
    surfaces = host_->surfaces();
    desktop = host_->desktop_color();
  }
  Image image = compose_screen(size_, desktop, surfaces);
  auto written = write_png(file, image);
  if (host_) host_->trace("screenshot", written ? file : written.error());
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
      events_.push_back({InputEvent::Type::KeyDown, step.key});
      break;
    case K::KeyUp:
      events_.push_back({InputEvent::Type::KeyUp, step.key});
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
      auto at = host_ ? host_->control_center(step.id) : std::nullopt;
      if (!at) {
        fail(step, "no control " + std::to_string(step.id) + " in the active window");
        break;
      }
      click_at(at->first, at->second, step.kind == K::ClickControl ? 1 : 2);
      break;
    }
    case K::Select:
    case K::DoubleClickItem: {
      auto at = host_ ? host_->list_item_center(step.id, step.item) : std::nullopt;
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
  }
}

}  // namespace win16::backend
