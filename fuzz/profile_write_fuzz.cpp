// The profile writer: a file, then writes decoded from the input, kept
// waiting in memory as the layer keeps them. What a read sees through the
// waiting changes must be what it reads from the file they are applied to,
// and applying them never crashes.
//
// The input: the file's bytes up to the first NUL, then writes, each an
// operation byte and NUL-ended section, key and value fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "profile/ini_document.h"
#include "profile/ini_names.h"
#include "profile/pending_changes.h"

namespace {

using win16::profile::IniDocument;
using win16::profile::PendingChanges;

std::string_view field(std::string_view &in) {
  size_t end = in.find('\0');
  std::string_view f = in.substr(0, end);
  in.remove_prefix(end == std::string_view::npos ? in.size() : end + 1);
  return f;
}

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view in(reinterpret_cast<const char *>(data), size);
  std::string file(field(in));
  PendingChanges changes;
  std::vector<std::pair<std::string, std::string>> names;
  while (!in.empty()) {
    char op = in.front();
    in.remove_prefix(1);
    std::string_view section = field(in), key = field(in), value = field(in);
    if (!win16::profile::valid_section_name(section)) continue;
    switch (op % 3) {
      case 0:
        if (!win16::profile::valid_key_name(key) || !win16::profile::valid_value(value)) continue;
        changes.set(section, key, value);
        break;
      case 1:
        if (!win16::profile::valid_key_name(key)) continue;
        changes.remove_key(section, key);
        break;
      default:
        changes.remove_section(section);
        break;
    }
    names.emplace_back(section, key);
  }

  auto before = IniDocument::parse(file);
  if (!before) return 0;
  std::optional<std::string> applied = changes.apply(file);
  auto after = IniDocument::parse(applied ? *applied : file);
  if (!after) return 0;
  const IniDocument &seen = *before.value(), &written = *after.value();

  check(changes.section_names(seen) == written.section_names());
  for (const auto &[section, key] : names) {
    check(changes.has_section(seen, section) == written.has_section(section));
    check(changes.key_names(seen, section) == written.key_names(section));
    if (win16::profile::valid_key_name(key))
      check(changes.find_value(seen, section, key) == written.find_value(section, key));
  }
  return 0;
}
