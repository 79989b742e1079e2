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
  // The modifiers the compositor says are held. One held without its key
  // (a virtual keyboard may set them alone) comes as that key's stroke, so
  // that Alt+letter is a mnemonic whoever typed it.
  std::vector<InputEvent> set_modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
  // An evdev key code pressed or let go: the events it makes.
  std::vector<InputEvent> key(uint32_t evdev, bool down);
  bool ready() const { return state_ != nullptr; }
  // Whether the keymap has the key repeat while held (letters do, Shift
  // does not).
  bool repeats(uint32_t evdev) const;

 private:
  struct Modifier {
    const char *name;
    uint16_t vk;
    uint8_t scan;
    bool key_down = false;   // by its own key
    bool made_down = false;  // by set_modifiers
  };

  WlPtr<xkb_context, xkb_context_unref> context_;
  WlPtr<xkb_keymap, xkb_keymap_unref> keymap_;
  WlPtr<xkb_state, xkb_state_unref> state_;
  Modifier modifiers_[3] = {
      {XKB_MOD_NAME_SHIFT, 0x10, 0x2A}, {XKB_MOD_NAME_CTRL, 0x11, 0x1D}, {XKB_MOD_NAME_ALT, 0x12, 0x38}};
};

// The layer's codes for an evdev key: 0 for one it has none for; the
// layout's symbol of the key's first level decides letters and digits.
uint16_t virtual_key_of(uint32_t evdev, xkb_keysym_t first_level);
uint8_t scan_code_of(uint32_t evdev);

}  // namespace win16::backend
