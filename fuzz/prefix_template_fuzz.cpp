// A template's machine.ini rebased for a new prefix: whatever the text,
// the new prefix has the same drives, types, labels and screen as the
// template, and a drive folder changes only from a relative one that leads
// out of the template to the absolute folder it names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/machine_settings.h"
#include "dos/prefix_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  const std::string folder = "/opt/orvanta/share/default-prefix";
  auto before = win16::dos::parse_machine_settings(text);
  auto after = win16::dos::parse_machine_settings(win16::dos::rebase_template_drives(text, folder));
  if (before.types != after.types || before.labels != after.labels || before.width != after.width ||
      before.height != after.height || before.drives.size() != after.drives.size())
    __builtin_trap();
  for (const auto &[letter, value] : before.drives) {
    auto it = after.drives.find(letter);
    if (it == after.drives.end()) __builtin_trap();
    if (it->second == value) continue;
    const bool names_parent = value.rfind("..", 0) == 0 || value.find("/..") != std::string::npos;
    if (value.front() == '/' || !names_parent || it->second.front() != '/') __builtin_trap();
  }
  return 0;
}
