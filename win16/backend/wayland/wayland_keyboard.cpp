#include "backend/wayland/wayland_keyboard.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>

#include <string>

#include "backend/ansi_text.h"

namespace win16::backend {

namespace {

struct KeyCodes {
  uint32_t evdev;
  uint16_t vk;
  uint8_t scan;
};

// Keys whose code does not follow from the character they type.
constexpr KeyCodes kKeys[] = {
    {KEY_ESC, 0x1B, 0x01},        {KEY_BACKSPACE, 0x08, 0x0E}, {KEY_TAB, 0x09, 0x0F},
    {KEY_ENTER, 0x0D, 0x1C},      {KEY_KPENTER, 0x0D, 0x1C},   {KEY_LEFTCTRL, 0x11, 0x1D},
    {KEY_RIGHTCTRL, 0x11, 0x1D},  {KEY_LEFTSHIFT, 0x10, 0x2A}, {KEY_RIGHTSHIFT, 0x10, 0x36},
    {KEY_LEFTALT, 0x12, 0x38},    {KEY_RIGHTALT, 0x12, 0x38},  {KEY_SPACE, 0x20, 0x39},
    {KEY_CAPSLOCK, 0x14, 0x3A},   {KEY_F1, 0x70, 0x3B},        {KEY_F2, 0x71, 0x3C},
    {KEY_F3, 0x72, 0x3D},         {KEY_F4, 0x73, 0x3E},        {KEY_F5, 0x74, 0x3F},
    {KEY_F6, 0x75, 0x40},         {KEY_F7, 0x76, 0x41},        {KEY_F8, 0x77, 0x42},
    {KEY_F9, 0x78, 0x43},         {KEY_F10, 0x79, 0x44},       {KEY_F11, 0x7A, 0x57},
    {KEY_F12, 0x7B, 0x58},        {KEY_NUMLOCK, 0x90, 0x45},   {KEY_SCROLLLOCK, 0x91, 0x46},
    {KEY_HOME, 0x24, 0x47},       {KEY_UP, 0x26, 0x48},        {KEY_PAGEUP, 0x21, 0x49},
    {KEY_LEFT, 0x25, 0x4B},       {KEY_RIGHT, 0x27, 0x4D},     {KEY_END, 0x23, 0x4F},
    {KEY_DOWN, 0x28, 0x50},       {KEY_PAGEDOWN, 0x22, 0x51},  {KEY_INSERT, 0x2D, 0x52},
    {KEY_DELETE, 0x2E, 0x53},     {KEY_PAUSE, 0x13, 0x45},     {KEY_KP0, 0x60, 0x52},
    {KEY_KP1, 0x61, 0x4F},        {KEY_KP2, 0x62, 0x50},       {KEY_KP3, 0x63, 0x51},
    {KEY_KP4, 0x64, 0x4B},        {KEY_KP5, 0x65, 0x4C},       {KEY_KP6, 0x66, 0x4D},
    {KEY_KP7, 0x67, 0x47},        {KEY_KP8, 0x68, 0x48},       {KEY_KP9, 0x69, 0x49},
    {KEY_KPASTERISK, 0x6A, 0x37}, {KEY_KPPLUS, 0x6B, 0x4E},    {KEY_KPMINUS, 0x6D, 0x4A},
    {KEY_KPDOT, 0x6E, 0x53},      {KEY_KPSLASH, 0x6F, 0x35},
};

struct SymbolKey {
  xkb_keysym_t sym;
  uint16_t vk;
};

// Keys named by the symbol the layout gives them, wherever the keymap puts
// them (a virtual keyboard's keymap may put Escape on any key).
constexpr SymbolKey kSymbolKeys[] = {
    {XKB_KEY_Escape, 0x1B},  {XKB_KEY_BackSpace, 0x08}, {XKB_KEY_Tab, 0x09},       {XKB_KEY_ISO_Left_Tab, 0x09},
    {XKB_KEY_Return, 0x0D},  {XKB_KEY_Control_L, 0x11}, {XKB_KEY_Control_R, 0x11}, {XKB_KEY_Shift_L, 0x10},
    {XKB_KEY_Shift_R, 0x10}, {XKB_KEY_Alt_L, 0x12},     {XKB_KEY_Alt_R, 0x12},     {XKB_KEY_ISO_Level3_Shift, 0x12},
    {XKB_KEY_space, 0x20},   {XKB_KEY_Caps_Lock, 0x14}, {XKB_KEY_Num_Lock, 0x90},  {XKB_KEY_Scroll_Lock, 0x91},
    {XKB_KEY_Home, 0x24},    {XKB_KEY_Up, 0x26},        {XKB_KEY_Prior, 0x21},     {XKB_KEY_Left, 0x25},
    {XKB_KEY_Right, 0x27},   {XKB_KEY_End, 0x23},       {XKB_KEY_Down, 0x28},      {XKB_KEY_Next, 0x22},
    {XKB_KEY_Insert, 0x2D},  {XKB_KEY_Delete, 0x2E},    {XKB_KEY_Pause, 0x13},
};

// The OEM keys' codes, by where the key is.
constexpr KeyCodes kOemKeys[] = {
    {KEY_SEMICOLON, 0xBA, 0}, {KEY_EQUAL, 0xBB, 0},      {KEY_COMMA, 0xBC, 0},      {KEY_MINUS, 0xBD, 0},
    {KEY_DOT, 0xBE, 0},       {KEY_SLASH, 0xBF, 0},      {KEY_GRAVE, 0xC0, 0},      {KEY_LEFTBRACE, 0xDB, 0},
    {KEY_BACKSLASH, 0xDC, 0}, {KEY_RIGHTBRACE, 0xDD, 0}, {KEY_APOSTROPHE, 0xDE, 0}, {KEY_102ND, 0xE2, 0},
};

// The codes of the main block's keys below KEY_F11 are the PC keyboard's
// set 1 scan codes themselves.
constexpr uint32_t kLastMainBlockKey = KEY_102ND;

// xkb numbers a key by its evdev code plus 8, as X did.
constexpr uint32_t kXkbOffset = 8;

bool keypad(uint32_t evdev) {
  return (evdev >= KEY_KP7 && evdev <= KEY_KPDOT) || evdev == KEY_KPENTER || evdev == KEY_KPSLASH ||
         evdev == KEY_KPASTERISK;
}

uint16_t by_place(uint32_t evdev) {
  for (const KeyCodes &k : kKeys)
    if (k.evdev == evdev) return k.vk;
  return 0;
}

}  // namespace

uint16_t virtual_key_of(uint32_t evdev, xkb_keysym_t first_level) {
  // The keypad's keys are the keypad's, whatever Num Lock makes them type.
  if (keypad(evdev)) return by_place(evdev);
  for (const SymbolKey &k : kSymbolKeys)
    if (k.sym == first_level) return k.vk;
  if (first_level >= XKB_KEY_F1 && first_level <= XKB_KEY_F12)
    return static_cast<uint16_t>(0x70 + (first_level - XKB_KEY_F1));
  // Letters and digits by what the layout puts on the key, as Windows
  // named them: Z on a German keyboard's Z key, wherever it is.
  if (first_level >= 'a' && first_level <= 'z') return static_cast<uint16_t>(first_level - 'a' + 'A');
  if (first_level >= 'A' && first_level <= 'Z') return static_cast<uint16_t>(first_level);
  if (first_level >= '0' && first_level <= '9') return static_cast<uint16_t>(first_level);
  // The number row keeps its digits where the layout types something else
  // there first (French: & é " ' ...), as on Windows.
  if (evdev >= KEY_1 && evdev <= KEY_0) return static_cast<uint16_t>(evdev == KEY_0 ? '0' : '1' + (evdev - KEY_1));
  for (const KeyCodes &k : kOemKeys)
    if (k.evdev == evdev) return k.vk;
  // A symbol the layout names no key by: the key's usual place.
  return first_level == XKB_KEY_NoSymbol ? by_place(evdev) : 0;
}

uint8_t scan_code_of(uint32_t evdev) {
  for (const KeyCodes &k : kKeys)
    if (k.evdev == evdev) return k.scan;
  return evdev <= kLastMainBlockKey ? static_cast<uint8_t>(evdev) : 0;
}

WaylandKeyboard::WaylandKeyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

bool WaylandKeyboard::set_keymap(int fd, uint32_t size) {
  if (size == 0 || size > kMaxKeymapBytes) return false;
  void *mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapped == MAP_FAILED) return false;
  const bool made = set_keymap_text(static_cast<const char *>(mapped), size);
  munmap(mapped, size);
  return made;
}

bool WaylandKeyboard::set_keymap_text(const char *text, size_t size) {
  if (!context_) return false;
  // The text ends at its first NUL, which the compositor's size counts.
  size_t length = 0;
  while (length < size && text[length]) ++length;
  WlPtr<xkb_keymap, xkb_keymap_unref> keymap(
      xkb_keymap_new_from_buffer(context_.get(), text, length, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (!keymap) return false;
  WlPtr<xkb_state, xkb_state_unref> state(xkb_state_new(keymap.get()));
  if (!state) return false;
  keymap_ = std::move(keymap);
  state_ = std::move(state);
  // The real modifiers are numbered alike in every keymap.
  xkb_state_update_mask(state_.get(), depressed_, latched_, locked_, 0, 0, group_);
  return true;
}

bool WaylandKeyboard::repeats(uint32_t evdev) const {
  return keymap_ && xkb_keymap_key_repeats(keymap_.get(), evdev + kXkbOffset) == 1;
}

std::vector<InputEvent> WaylandKeyboard::set_modifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                                                       uint32_t group) {
  std::vector<InputEvent> out;
  depressed_ = depressed, latched_ = latched, locked_ = locked, group_ = group;
  if (!state_) return out;
  xkb_state_update_mask(state_.get(), depressed, latched, locked, 0, 0, group);
  for (Modifier &m : modifiers_) {
    const bool held = xkb_state_mod_name_is_active(state_.get(), m.name, XKB_STATE_MODS_DEPRESSED) > 0;
    if (held && !m.key_down && !m.made_down) {
      m.made_down = true;
      InputEvent e{InputEvent::Type::KeyDown, m.vk};
      e.scan = m.scan;
      out.push_back(e);
    } else if (!held && m.made_down) {
      m.made_down = false;
      InputEvent e{InputEvent::Type::KeyUp, m.vk};
      e.scan = m.scan;
      out.push_back(e);
    }
  }
  return out;
}

std::vector<InputEvent> WaylandKeyboard::key(uint32_t evdev, bool down) {
  if (!state_) return {};
  const xkb_keycode_t code = evdev + kXkbOffset;
  const xkb_keysym_t *syms = nullptr;
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state_.get(), code);
  const int count =
      layout == XKB_LAYOUT_INVALID ? 0 : xkb_keymap_key_get_syms_by_level(keymap_.get(), code, layout, 0, &syms);
  const xkb_keysym_t first = count > 0 ? xkb_keysym_to_lower(syms[0]) : XKB_KEY_NoSymbol;
  const uint16_t vk = virtual_key_of(evdev, first);
  if (!vk) return {};
  InputEvent e{down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, vk};
  e.scan = scan_code_of(evdev);
  std::vector<InputEvent> out;
  for (Modifier &m : modifiers_)
    if (m.vk == vk) {
      // Its own key from now on: let go, that key's stroke ends it.
      m.made_down = false;
      m.key_down = down;
    }
  if (!down) {
    out.push_back(e);
    return out;
  }
  char utf8[64] = {};
  xkb_state_key_get_utf8(state_.get(), code, utf8, sizeof utf8);
  const std::string ansi = ansi_from_utf8(utf8);
  if (const uint8_t control = control_char_of_key(vk)) {
    e.ch = control;
  } else if (xkb_state_mod_name_is_active(state_.get(), XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0) {
    // With Alt the key's own character makes the mnemonic, as Alt+letter
    // did on Windows.
    if (first >= 0x20 && first < 0x7F) e.ch = static_cast<uint8_t>(first);
  } else if (!ansi.empty() && static_cast<uint8_t>(ansi[0]) >= 0x20 && ansi[0] != 0x7F) {
    // Control strokes type nothing, as on the other desktop back-end.
    e.ch = static_cast<uint8_t>(ansi[0]);
  }
  out.push_back(e);
  // A key that types more than one character (a ligature of the layout)
  // sends the rest as characters of their own.
  for (size_t i = 1; e.ch && i < ansi.size(); ++i) {
    InputEvent c{InputEvent::Type::Char};
    c.ch = static_cast<uint8_t>(ansi[i]);
    out.push_back(c);
  }
  return out;
}

}  // namespace win16::backend
