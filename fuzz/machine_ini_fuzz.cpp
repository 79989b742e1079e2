// machine.ini as anyone may have written it: whatever the text holds, the
// settings that come out name drive letters only and a screen size in range.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dos/machine_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  win16::dos::MachineSettings s = win16::dos::parse_machine_settings(text);
  auto letters_only = [](const auto &map) {
    for (const auto &[letter, value] : map)
      if (letter < 'A' || letter > 'Z' || value.empty()) return false;
    return true;
  };
  if (!letters_only(s.drives) || !letters_only(s.types) || !letters_only(s.labels)) __builtin_trap();
  if (s.width < 64 || s.width > 16384 || s.height < 64 || s.height > 16384) __builtin_trap();
  return 0;
}
