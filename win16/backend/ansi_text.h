// Text from the host, UTF-8, as the layer takes it: the Windows ANSI
// character set (Windows-1252).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace win16::backend {

// The characters of UTF-8 text the ANSI set holds, in order; the others
// are left out.
inline std::string ansi_from_utf8(std::string_view utf8) {
  // Windows-1252's characters from 0x80 to 0x9F, by their Unicode values.
  static constexpr std::array<uint16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    uint32_t cp = 0;
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > utf8.size()) {
      ++i;  // not UTF-8: skipped
      continue;
    }
    cp = len == 1 ? b : b & (0x7F >> len);
    bool valid = true;
    for (size_t k = 1; k < len; ++k) {
      const auto c = static_cast<uint8_t>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    i += valid ? len : 1;
    if (!valid) continue;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    for (size_t k = 0; k < kHigh.size(); ++k)
      if (kHigh[k] && kHigh[k] == cp) out += static_cast<char>(0x80 + k);
  }
  return out;
}

// The control character a key types whatever the layout (Enter, Tab,
// Backspace, Escape, by their virtual-key codes), 0 for any other key.
inline uint8_t control_char_of_key(int vk) {
  switch (vk) {
    case 0x0D:
      return '\r';
    case 0x09:
      return '\t';
    case 0x08:
      return '\b';
    case 0x1B:
      return 0x1B;
    default:
      return 0;
  }
}

}  // namespace win16::backend
