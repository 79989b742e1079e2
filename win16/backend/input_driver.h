// A back-end's input: the host's keys, pointer and window requests as
// events, where the pointer is, and verified grabs.
#pragma once

#include <cstdint>
#include <utility>

namespace win16::backend {

// Keys are numbered as the layer numbers them (the virtual-key codes), so
// the layer passes them up without a table of its own.
struct InputEvent {
  enum class Type : uint8_t {
    KeyDown,
    KeyUp,
    Char,  // a character no key stroke typed (composed, or pasted)
    MouseMove,
    ButtonDown,
    ButtonUp,
    Close,            // the host asks window `window` (0: the active one) to close
    Moved,            // the host moved window `window` to x, y
    Activated,        // the host gave window `window` the focus
    FocusLost,        // every window of the program lost the keyboard
    DisplaysChanged,  // the display driver's displays() has something new
    LockChanged,      // the screen lock's lock_status() has something new
    ScreenLost,       // the host lost what the screen showed: it is composed whole again
  };
  Type type = Type::MouseMove;
  uint16_t key = 0;  // KeyDown, KeyUp: the virtual key
  uint8_t scan = 0;  // KeyDown, KeyUp: the key's scan code
  uint8_t ch = 0;    // Char; KeyDown: the character the stroke types in the host's layout, 0 for none
  int x = 0;         // mouse events and Moved: screen position
  int y = 0;
  uint8_t button = 0;  // 0 left, 1 right, 2 middle
  uint32_t window = 0;
};

class InputDriver {
 public:
  virtual ~InputDriver() = default;

  // Takes one waiting input event, without blocking. Cheap when none waits.
  virtual bool poll(InputEvent &event) = 0;
  // Where the host's pointer is now, in screen pixels.
  virtual std::pair<int, int> pointer() = 0;
  // Takes the keyboard and mouse for the program alone, or gives them
  // back; true only once the host confirms the grab holds.
  virtual bool grab_input(bool grab) = 0;
};

}  // namespace win16::backend
