// The host's keys as the layer numbers them: virtual-key codes, the scan
// codes of a PC keyboard, and text in the Windows ANSI character set.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "backend/ansi_text.h"

namespace win16::backend {

// 0 for a key the layer has no code for.
uint16_t virtual_key(const SDL_Keysym &key);
// The PC keyboard's scan code (set 1) of the key in that place; 0 for none.
uint8_t scan_code(SDL_Scancode scancode);

}  // namespace win16::backend
