// Changes to a profile file, made as new bytes: every line that a change
// does not touch comes through exactly as it was, and the lines a change
// writes end with CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "profile/ini_document.h"

namespace win16::profile {

// What a caller may write. A name with '=', a bracket or a line break, or a
// value with a line break, would add or change other lines of the file.
bool valid_section_name(std::string_view section);
bool valid_key_name(std::string_view key);
bool valid_value(std::string_view value);

// Each gives the file's new bytes, or nothing when the file stays as it is.
// The names must be valid. A key that is there already is changed where it
// is; a new key goes after the last line of its section, a new section at
// the end of the file.
std::optional<std::string> with_value(const IniDocument &doc, std::string_view section, std::string_view key,
                                      std::string_view value);
// Every line of the key in its section goes, so that no later duplicate is
// read in its place.
std::optional<std::string> without_key(const IniDocument &doc, std::string_view section, std::string_view key);
// Every section of the name goes, with all of its lines.
std::optional<std::string> without_section(const IniDocument &doc, std::string_view section);

}  // namespace win16::profile
