// The desktop's keys as the layer numbers them, and typed text in the ANSI
// set. A program of its own: only these tests link SDL.
#include "backend/sdl/sdl_keyboard.h"

#include <gtest/gtest.h>

namespace win16::backend {
namespace {

TEST(SdlKeyboardTest, KeysTakeTheirVirtualKeyAndScanCode) {
  struct Case {
    const char *what;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    uint16_t vk;
    uint8_t scan;
  } cases[] = {
      {"A on a US keyboard", SDL_SCANCODE_A, SDLK_a, 'A', 0x1E},
      {"the A key typing q (AZERTY)", SDL_SCANCODE_A, SDLK_q, 'Q', 0x1E},
      {"digit 1", SDL_SCANCODE_1, SDLK_1, '1', 0x02},
      {"digit 0", SDL_SCANCODE_0, SDLK_0, '0', 0x0B},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0x0D, 0x1C},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, 0x70, 0x3B},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, 0x7B, 0x58},
      {"left Alt", SDL_SCANCODE_LALT, SDLK_LALT, 0x12, 0x38},
      {"right Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0x10, 0x36},
      {"semicolon", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0xBA, 0x27},
      {"a key the layer has no code for", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, 0, 0},
  };
  for (const Case &c : cases) {
    SDL_Keysym key{};
    key.scancode = c.scancode;
    key.sym = c.sym;
    EXPECT_EQ(virtual_key(key), c.vk) << c.what;
    EXPECT_EQ(scan_code(c.scancode), c.scan) << c.what;
  }
}

TEST(SdlKeyboardTest, TypedTextKeepsWhatTheAnsiSetHolds) {
  struct Case {
    const char *what;
    std::string utf8;
    std::string ansi;
  } cases[] = {
      {"ASCII", "abc!", "abc!"},
      {"Latin-1 letters", "\xC3\xA9\xC3\xBC", "\xE9\xFC"},
      {"the euro sign and quotes in 0x80 to 0x9F", "\xE2\x82\xAC\xE2\x80\x9C", "\x80\x93"},
      {"a character outside the set is left out",
       "a\xF0\x9F\x98\x80"
       "b",
       "ab"},
      {"bytes that are not UTF-8 are skipped", "\xC3\x28x\xFF", "(x"},
      {"a sequence cut short", "\xE2\x82", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(ansi_from_utf8(c.utf8), c.ansi) << c.what;
}

}  // namespace
}  // namespace win16::backend
