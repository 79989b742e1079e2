// What a caller may write to a profile file.
#pragma once

#include <string_view>

namespace win16::profile {

// A name with '=', a bracket or a line break, or a value with a line
// break, would add or change other lines of the file.
bool valid_section_name(std::string_view section);
bool valid_key_name(std::string_view key);
bool valid_value(std::string_view value);

}  // namespace win16::profile
