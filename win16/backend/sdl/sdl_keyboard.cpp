#include "backend/sdl/sdl_keyboard.h"

namespace win16::backend {

namespace {

struct KeyCodes {
  SDL_Scancode scancode;
  uint16_t vk;
  uint8_t scan;
};

// Keys whose code does not follow from the character they type.
constexpr KeyCodes kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x1B, 0x01},      {SDL_SCANCODE_BACKSPACE, 0x08, 0x0E},
    {SDL_SCANCODE_TAB, 0x09, 0x0F},         {SDL_SCANCODE_RETURN, 0x0D, 0x1C},
    {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C},    {SDL_SCANCODE_LCTRL, 0x11, 0x1D},
    {SDL_SCANCODE_RCTRL, 0x11, 0x1D},       {SDL_SCANCODE_LSHIFT, 0x10, 0x2A},
    {SDL_SCANCODE_RSHIFT, 0x10, 0x36},      {SDL_SCANCODE_LALT, 0x12, 0x38},
    {SDL_SCANCODE_RALT, 0x12, 0x38},        {SDL_SCANCODE_SPACE, 0x20, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A},    {SDL_SCANCODE_F1, 0x70, 0x3B},
    {SDL_SCANCODE_F2, 0x71, 0x3C},          {SDL_SCANCODE_F3, 0x72, 0x3D},
    {SDL_SCANCODE_F4, 0x73, 0x3E},          {SDL_SCANCODE_F5, 0x74, 0x3F},
    {SDL_SCANCODE_F6, 0x75, 0x40},          {SDL_SCANCODE_F7, 0x76, 0x41},
    {SDL_SCANCODE_F8, 0x77, 0x42},          {SDL_SCANCODE_F9, 0x78, 0x43},
    {SDL_SCANCODE_F10, 0x79, 0x44},         {SDL_SCANCODE_F11, 0x7A, 0x57},
    {SDL_SCANCODE_F12, 0x7B, 0x58},         {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x91, 0x46},  {SDL_SCANCODE_HOME, 0x24, 0x47},
    {SDL_SCANCODE_UP, 0x26, 0x48},          {SDL_SCANCODE_PAGEUP, 0x21, 0x49},
    {SDL_SCANCODE_LEFT, 0x25, 0x4B},        {SDL_SCANCODE_RIGHT, 0x27, 0x4D},
    {SDL_SCANCODE_END, 0x23, 0x4F},         {SDL_SCANCODE_DOWN, 0x28, 0x50},
    {SDL_SCANCODE_PAGEDOWN, 0x22, 0x51},    {SDL_SCANCODE_INSERT, 0x2D, 0x52},
    {SDL_SCANCODE_DELETE, 0x2E, 0x53},      {SDL_SCANCODE_PAUSE, 0x13, 0x45},
    {SDL_SCANCODE_KP_0, 0x60, 0x52},        {SDL_SCANCODE_KP_1, 0x61, 0x4F},
    {SDL_SCANCODE_KP_2, 0x62, 0x50},        {SDL_SCANCODE_KP_3, 0x63, 0x51},
    {SDL_SCANCODE_KP_4, 0x64, 0x4B},        {SDL_SCANCODE_KP_5, 0x65, 0x4C},
    {SDL_SCANCODE_KP_6, 0x66, 0x4D},        {SDL_SCANCODE_KP_7, 0x67, 0x47},
    {SDL_SCANCODE_KP_8, 0x68, 0x48},        {SDL_SCANCODE_KP_9, 0x69, 0x49},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37}, {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A},    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x53},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x35},
};

// Set 1 scan codes of the main block, by SDL's (USB) scancode: letters,
// digits and the punctuation keys in their US places.
uint8_t main_block_scan(SDL_Scancode s) {
  static constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return kLetters[s - SDL_SCANCODE_A];
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0) return static_cast<uint8_t>(0x02 + (s - SDL_SCANCODE_1));
  switch (s) {
    case SDL_SCANCODE_MINUS:
      return 0x0C;
    case SDL_SCANCODE_EQUALS:
      return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET:
      return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 0x1B;
    case SDL_SCANCODE_SEMICOLON:
      return 0x27;
    case SDL_SCANCODE_APOSTROPHE:
      return 0x28;
    case SDL_SCANCODE_GRAVE:
      return 0x29;
    case SDL_SCANCODE_BACKSLASH:
      return 0x2B;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 0x56;
    case SDL_SCANCODE_COMMA:
      return 0x33;
    case SDL_SCANCODE_PERIOD:
      return 0x34;
    case SDL_SCANCODE_SLASH:
      return 0x35;
    default:
      return 0;
  }
}

// The OEM keys' codes, by where the key is.
uint16_t oem_key(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_SEMICOLON:
      return 0xBA;
    case SDL_SCANCODE_EQUALS:
      return 0xBB;
    case SDL_SCANCODE_COMMA:
      return 0xBC;
    case SDL_SCANCODE_MINUS:
      return 0xBD;
    case SDL_SCANCODE_PERIOD:
      return 0xBE;
    case SDL_SCANCODE_SLASH:
      return 0xBF;
    case SDL_SCANCODE_GRAVE:
      return 0xC0;
    case SDL_SCANCODE_LEFTBRACKET:
      return 0xDB;
    case SDL_SCANCODE_BACKSLASH:
      return 0xDC;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 0xDD;
    case SDL_SCANCODE_APOSTROPHE:
      return 0xDE;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 0xE2;
    default:
      return 0;
  }
}

}  // namespace

uint16_t virtual_key(const SDL_Keysym &key) {
  for (const KeyCodes &k : kKeys)
    if (k.scancode == key.scancode) return k.vk;
  // Letters and digits by what the layout puts on the key, as Windows
  // named them: Z on a German keyboard's Z key, wherever it is.
  const SDL_Keycode sym = key.sym;
  if (sym >= 'a' && sym <= 'z') return static_cast<uint16_t>(sym - 'a' + 'A');
  if (sym >= '0' && sym <= '9') return static_cast<uint16_t>(sym);
  return oem_key(key.scancode);
}

uint8_t scan_code(SDL_Scancode scancode) {
  for (const KeyCodes &k : kKeys)
    if (k.scancode == scancode) return k.scan;
  return main_block_scan(scancode);
}

}  // namespace win16::backend
