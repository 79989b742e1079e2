#include "backend/headless/us_keyboard.h"

#include <cstring>

namespace win16::backend {

namespace {

struct Pair {
  uint16_t key;
  char plain;
  char shifted;
};

constexpr Pair kKeys[] = {
    {0x30, '0', ')'},   {0x31, '1', '!'},   {0x32, '2', '@'}, {0x33, '3', '#'},  {0x34, '4', '$'},   {0x35, '5', '%'},
    {0x36, '6', '^'},   {0x37, '7', '&'},   {0x38, '8', '*'}, {0x39, '9', '('},  {0x20, ' ', ' '},   {0xBA, ';', ':'},
    {0xBB, '=', '+'},   {0xBC, ',', '<'},   {0xBD, '-', '_'}, {0xBE, '.', '>'},  {0xBF, '/', '?'},   {0xC0, '`', '~'},
    {0xDB, '[', '{'},   {0xDC, '\\', '|'},  {0xDD, ']', '}'}, {0xDE, '\'', '"'}, {0x09, '\t', '\t'}, {0x0D, '\r', '\r'},
    {0x08, '\b', '\b'}, {0x1B, 0x1B, 0x1B},
};

}  // namespace

std::optional<KeyStroke> stroke_for_char(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return KeyStroke{static_cast<uint16_t>(ch - 'a' + 'A'), false};
  if (ch >= 'A' && ch <= 'Z') return KeyStroke{ch, true};
  for (const Pair &p : kKeys) {
    if (static_cast<uint8_t>(p.plain) == ch) return KeyStroke{p.key, false};
    if (static_cast<uint8_t>(p.shifted) == ch) return KeyStroke{p.key, true};
  }
  return std::nullopt;
}

uint8_t char_for_key(uint16_t key, bool shift, bool caps_lock) {
  if (key >= 'A' && key <= 'Z') {
    bool upper = shift != caps_lock;
    return static_cast<uint8_t>(upper ? key : key - 'A' + 'a');
  }
  for (const Pair &p : kKeys)
    if (p.key == key) return static_cast<uint8_t>(shift ? p.shifted : p.plain);
  return 0;
}

}  // namespace win16::backend
