// Text the host's keyboard typed, as UTF-8 or not: the ANSI characters that
// come out are never more than the bytes that went in, and plain ASCII
// passes unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backend/sdl/sdl_keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  const std::string ansi = win16::backend::ansi_from_utf8(text);
  if (ansi.size() > text.size()) __builtin_trap();
  bool ascii = true;
  for (unsigned char c : text) ascii = ascii && c < 0x80;
  if (ascii && ansi != text) __builtin_trap();
  return 0;
}
