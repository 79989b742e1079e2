// The US keyboard layout: which key, with or without Shift, types which
// character. The scripted user types through it, and tells the layer the
// character each of its key strokes types.
#pragma once

#include <cstdint>
#include <optional>

namespace win16::backend {

struct KeyStroke {
  uint16_t key;  // virtual key
  bool shift;
};

std::optional<KeyStroke> stroke_for_char(uint8_t ch);
// 0 when the key types no character.
uint8_t char_for_key(uint16_t key, bool shift, bool caps_lock = false);

}  // namespace win16::backend
