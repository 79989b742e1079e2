// The constants a script may use by name: window, dialog and control
// styles and the standard command ids, valued as the layer's headers say.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rc {

struct NamedConstant {
  std::string_view name;
  uint32_t value;
};

std::span<const NamedConstant> named_constants();
std::optional<uint32_t> find_constant(std::string_view name);

}  // namespace rc
