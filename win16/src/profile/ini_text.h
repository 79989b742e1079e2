// Small text rules shared by the reading and the writing of profile files.
#pragma once

#include <string_view>

namespace win16::profile {

// Blanks are what Windows trims around names and values: spaces and tabs.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

constexpr std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace win16::profile
