// The seat's keyboard as the layer's keys: the compositor's keymap read
// through xkbcommon, so that a key types what the user's layout puts on
// it; virtual-key codes as the desktop back-end gives them (letters and
// digits by what the layout shows on the key, the rest by where it is),
// and the scan codes of a PC keyboard.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <vector>

#include "backend/input_driver.h"
#include "backend/wayland/wl_ptr.h"

namespace win16::backend {

class WaylandKeyboard {
 public:
  // A keymap larger than this is refused: the compositor's text is read
  // from a descriptor it hands over, and no real one comes near it.
  static constexpr uint32_t kMaxKeymapBytes = 4u << 20;

  WaylandKeyboard();

  // The keymap the compositor sent (XKB text in fd, size bytes); false
  // when it is not one, and the keys then go unread until the next.
  bool set_keymap(int fd, uint32_t size);
  // The same from text in memory (for the keymap the tests make).
  bool set_keymap_text(const char *text, size_t size);
  void set_modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
  // An evdev key code pressed or let go: the events it makes.
  std::vector<InputEvent> key(uint32_t evdev, bool down);
  bool ready() const { return state_ != nullptr; }

 private:
  WlPtr<xkb_context, xkb_context_unref> context_;
  WlPtr<xkb_keymap, xkb_keymap_unref> keymap_;
  WlPtr<xkb_state, xkb_state_unref> state_;
};

// The layer's codes for an evdev key: 0 for one it has none for; the
// layout's symbol of the key's first level decides letters and digits.
uint16_t virtual_key_of(uint32_t evdev, xkb_keysym_t first_level);
uint8_t scan_code_of(uint32_t evdev);

}  // namespace win16::backend
