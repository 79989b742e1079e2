// The Wayland back-end's keys: keymaps as a compositor hands them over,
// read through xkbcommon, and the keys' codes and characters in them.
#include "backend/wayland/wayland_keyboard.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

namespace win16::backend {
namespace {

// A layout's keymap as text, as a compositor sends it.
std::string keymap_text(const char *layout) {
  WlPtr<xkb_context, xkb_context_unref> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  const xkb_rule_names names{"evdev", "pc105", layout, "", ""};
  WlPtr<xkb_keymap, xkb_keymap_unref> keymap(
      xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (!keymap) return {};
  char *text = xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
  std::string out = text ? text : "";
  free(text);
  return out;
}

// The modifier masks of the evdev keymaps, by name.
uint32_t mask_of(const std::string &text, const char *modifier) {
  WlPtr<xkb_context, xkb_context_unref> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  WlPtr<xkb_keymap, xkb_keymap_unref> keymap(
      xkb_keymap_new_from_string(context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
  const xkb_mod_index_t index = keymap ? xkb_keymap_mod_get_index(keymap.get(), modifier) : XKB_MOD_INVALID;
  return index == XKB_MOD_INVALID ? 0 : 1u << index;
}

TEST(WaylandKeyboardTest, KeysTypeWhatTheLayoutPutsOnThem) {
  struct Case {
    const char *what;
    const char *layout;
    uint32_t evdev;
    const char *modifier;  // held, or null
    uint16_t vk;
    uint8_t scan;
    uint8_t ch;
  } cases[] = {
      {"A on a US keyboard", "us", KEY_A, nullptr, 'A', 0x1E, 'a'},
      {"Shift+A", "us", KEY_A, XKB_MOD_NAME_SHIFT, 'A', 0x1E, 'A'},
      {"the Y key of a German keyboard types z", "de", KEY_Y, nullptr, 'Z', 0x15, 'z'},
      {"the A key of a French keyboard types a q", "fr", KEY_A, nullptr, 'Q', 0x1E, 'q'},
      {"the French 2 key types e acute and stays the digit 2", "fr", KEY_2, nullptr, '2', 0x03, 0xE9},
      {"digit 0", "us", KEY_0, nullptr, '0', 0x0B, '0'},
      {"the German key right of 0 types sharp s", "de", KEY_MINUS, nullptr, 0xBD, 0x0C, 0xDF},
      {"Enter types a carriage return", "us", KEY_ENTER, nullptr, 0x0D, 0x1C, '\r'},
      {"Escape", "us", KEY_ESC, nullptr, 0x1B, 0x01, 0x1B},
      {"Backspace", "us", KEY_BACKSPACE, nullptr, 0x08, 0x0E, '\b'},
      {"F12 types nothing", "us", KEY_F12, nullptr, 0x7B, 0x58, 0},
      {"the left arrow", "us", KEY_LEFT, nullptr, 0x25, 0x4B, 0},
      {"keypad 7 is the keypad's", "us", KEY_KP7, nullptr, 0x67, 0x47, 0},
      {"Ctrl+C types no control character", "us", KEY_C, XKB_MOD_NAME_CTRL, 'C', 0x2E, 0},
      {"Alt+F gives the key's own letter for the mnemonic", "us", KEY_F, XKB_MOD_NAME_ALT, 'F', 0x21, 'f'},
      {"a key the layer has no code for", "us", KEY_COMPOSE, nullptr, 0, 0, 0},
  };
  for (const Case &c : cases) {
    const std::string text = keymap_text(c.layout);
    ASSERT_FALSE(text.empty()) << "no keymap for " << c.layout;
    WaylandKeyboard keys;
    ASSERT_TRUE(keys.set_keymap_text(text.data(), text.size() + 1)) << c.what;
    if (c.modifier) {
      ASSERT_EQ(keys.set_modifiers(mask_of(text, c.modifier), 0, 0, 0).size(), 1u) << c.what;
    }
    const std::vector<InputEvent> down = keys.key(c.evdev, true);
    if (c.vk == 0) {
      EXPECT_TRUE(down.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(down.size(), 1u) << c.what;
    EXPECT_EQ(down[0].type, InputEvent::Type::KeyDown) << c.what;
    EXPECT_EQ(down[0].key, c.vk) << c.what;
    EXPECT_EQ(down[0].scan, c.scan) << c.what;
    EXPECT_EQ(down[0].ch, c.ch) << c.what;
    const std::vector<InputEvent> up = keys.key(c.evdev, false);
    ASSERT_EQ(up.size(), 1u) << c.what;
    EXPECT_EQ(up[0].type, InputEvent::Type::KeyUp) << c.what;
    EXPECT_EQ(up[0].key, c.vk) << c.what;
    EXPECT_EQ(up[0].ch, 0) << c.what << ": a key let go types nothing";
  }
}

TEST(WaylandKeyboardTest, AVirtualKeyboardsOwnKeymapIsReadByItsSymbols) {
  // A virtual keyboard (wtype, an on-screen keyboard) puts whatever it
  // types on keys of its choosing: here a on Escape's place and Escape on
  // A's.
  const std::string text = R"(xkb_keymap {
  xkb_keycodes "virtual" { minimum = 8; maximum = 255; <K1> = 9; <K2> = 38; };
  xkb_types "virtual" { include "complete" };
  xkb_compatibility "virtual" { include "complete" };
  xkb_symbols "virtual" { key <K1> { [ a ] }; key <K2> { [ Escape ] }; };
};)";
  WaylandKeyboard keys;
  ASSERT_TRUE(keys.set_keymap_text(text.data(), text.size()));
  const std::vector<InputEvent> a = keys.key(KEY_ESC, true);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].key, 'A');
  EXPECT_EQ(a[0].ch, 'a');
  const std::vector<InputEvent> escape = keys.key(KEY_A, true);
  ASSERT_EQ(escape.size(), 1u);
  EXPECT_EQ(escape[0].key, 0x1B);
  EXPECT_EQ(escape[0].ch, 0x1B);
}

// A virtual keyboard may hold Alt by the modifiers alone, with no stroke
// of an Alt key: the layer is told of one all the same, so that Alt+L is
// a mnemonic; a real Alt key's own stroke is not told twice.
TEST(WaylandKeyboardTest, AModifierHeldWithoutItsKeyComesAsItsKeysStroke) {
  const std::string us = keymap_text("us");
  ASSERT_FALSE(us.empty());
  const uint32_t alt = mask_of(us, XKB_MOD_NAME_ALT), shift = mask_of(us, XKB_MOD_NAME_SHIFT);
  WaylandKeyboard keys;
  ASSERT_TRUE(keys.set_keymap_text(us.data(), us.size() + 1));
  std::vector<InputEvent> held = keys.set_modifiers(alt, 0, 0, 0);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].type, InputEvent::Type::KeyDown);
  EXPECT_EQ(held[0].key, 0x12);
  EXPECT_TRUE(keys.set_modifiers(alt, 0, 0, 0).empty()) << "the same modifiers again";
  EXPECT_EQ(keys.key(KEY_L, true).at(0).ch, 'l') << "Alt+L's mnemonic";
  held = keys.set_modifiers(alt | shift, 0, 0, 0);
  ASSERT_EQ(held.size(), 1u) << "Shift added";
  EXPECT_EQ(held[0].key, 0x10);
  held = keys.set_modifiers(0, 0, 0, 0);
  ASSERT_EQ(held.size(), 2u) << "both let go";
  EXPECT_EQ(held[0].type, InputEvent::Type::KeyUp);
  EXPECT_EQ(held[1].type, InputEvent::Type::KeyUp);
  // A real Alt key: its own strokes, and nothing from the modifiers.
  ASSERT_EQ(keys.key(KEY_LEFTALT, true).size(), 1u);
  EXPECT_TRUE(keys.set_modifiers(alt, 0, 0, 0).empty());
  ASSERT_EQ(keys.key(KEY_LEFTALT, false).size(), 1u);
  EXPECT_TRUE(keys.set_modifiers(0, 0, 0, 0).empty());
}

TEST(WaylandKeyboardTest, AKeymapThatIsNoneOrTooLargeIsRefusedAndTheOneBeforeStays) {
  const std::string us = keymap_text("us");
  ASSERT_FALSE(us.empty());
  WaylandKeyboard keys;
  EXPECT_TRUE(keys.key(KEY_A, true).empty()) << "keys before any keymap";
  auto sent = [&](const std::string &text, uint32_t size) {
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(ftruncate(fd, size), 0);
    EXPECT_EQ(pwrite(fd, text.data(), std::min<size_t>(text.size(), size), 0),
              static_cast<ssize_t>(std::min<size_t>(text.size(), size)));
    const bool taken = keys.set_keymap(fd, size);
    close(fd);
    return taken;
  };
  ASSERT_TRUE(sent(us, static_cast<uint32_t>(us.size() + 1)));
  struct Case {
    const char *what;
    std::string text;
    uint32_t size;
  } refused[] = {
      {"empty", "", 0},
      {"not XKB", "this is no keymap", 18},
      {"cut short", us.substr(0, us.size() / 2), static_cast<uint32_t>(us.size() / 2)},
      {"larger than a keymap can be", us, WaylandKeyboard::kMaxKeymapBytes + 1},
  };
  for (const Case &c : refused) {
    EXPECT_FALSE(sent(c.text, c.size)) << c.what;
    const std::vector<InputEvent> a = keys.key(KEY_A, true);
    ASSERT_EQ(a.size(), 1u) << c.what << ": the keymap before went";
    EXPECT_EQ(a[0].ch, 'a') << c.what;
  }
}

}  // namespace
}  // namespace win16::backend
