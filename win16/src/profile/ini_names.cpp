#include "profile/ini_names.h"

#include "profile/ini_text.h"

namespace win16::profile {

namespace {

bool has_any(std::string_view s, std::string_view chars) { return s.find_first_of(chars) != std::string_view::npos; }

}  // namespace

bool valid_section_name(std::string_view section) {
  return !trim_blanks(section).empty() && !has_any(section, "[]=\r\n");
}

bool valid_key_name(std::string_view key) {
  std::string_view k = trim_blanks(key);
  // A leading ';' would turn the line into a comment.
  return !k.empty() && k.front() != ';' && !has_any(k, "[]=\r\n");
}

bool valid_value(std::string_view value) { return !has_any(value, "\r\n"); }

}  // namespace win16::profile
