// How a resource is asked for: MAKEINTRESOURCE(id), "#id", or a name.
#pragma once

#include <string_view>

#include "win16/types.h"

namespace win16 {

struct ResourceName {
  bool numeric = false;
  WORD id = 0;
  std::string_view name;

  static ResourceName of(LPCSTR name_or_id);

  // Whether a table entry with this id and name (null when numeric) is the
  // one asked for; names compare without regard to case.
  bool matches(WORD entry_id, const char *entry_name) const;
};

}  // namespace win16
