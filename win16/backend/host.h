// What the layer offers the back-end it runs on.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "backend/display_driver.h"

namespace win16::backend {

// What a back-end that plays the user itself (the headless back-end's
// scripted user) may ask of the layer beyond what every back-end may:
// where controls are, and how a run ends.
class Automation {
 public:
  virtual ~Automation() = default;
  // Where the middle of control `id` in the active window is, in the
  // back-end's pixels (those of a screenshot).
  virtual std::optional<std::pair<int, int>> control_center(int id) = 0;
  // Where line `item` of list box `id` in the active window is, likewise,
  // scrolled into view first.
  virtual std::optional<std::pair<int, int>> list_item_center(int id, int item) = 0;
  // The user has nothing more to do and the program waits for input: end
  // the run.
  virtual void end_run(int exit_code) = 0;
};

// What a back-end may ask of the layer above it.
class Host {
 public:
  virtual ~Host() = default;
  virtual void trace(std::string_view event, std::string_view detail) = 0;
  // The screen as last composed, with everything drawn so far: valid
  // until the layer runs again.
  virtual PixelView screen() = 0;
  // The buffer begin_frame last handed out is about to go between frames
  // (its host window was destroyed under it): what the layer keeps in it
  // is taken out now, while it is still there.
  virtual void frame_buffer_going() = 0;
  // For a back-end that plays the user; none when the layer offers none.
  virtual Automation *automation() { return nullptr; }
};

}  // namespace win16::backend
