#include "resource/resource_name.h"

#include <cctype>

namespace win16 {

ResourceName ResourceName::of(LPCSTR name_or_id) {
  ResourceName r;
  if (IS_INTRESOURCE(name_or_id)) {
    r.numeric = true;
    r.id = LOWORD(name_or_id);
    return r;
  }
  std::string_view text(name_or_id);
  if (text.size() > 1 && text.size() <= 6 && text[0] == '#') {
    unsigned value = 0;
    bool digits = true;
    for (char c : text.substr(1)) {
      digits &= std::isdigit(static_cast<unsigned char>(c)) != 0;
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (digits && value <= 0xFFFF) {
      r.numeric = true;
      r.id = static_cast<WORD>(value);
      return r;
    }
  }
  r.name = text;
  return r;
}

bool ResourceName::matches(WORD entry_id, const char *entry_name) const {
  if (numeric) return !entry_name && entry_id == id;
  if (!entry_name) return false;
  std::string_view other(entry_name);
  if (other.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != std::toupper(static_cast<unsigned char>(other[i])))
      return false;
  }
  return true;
}

}  // namespace win16
