// Where a profile file named by a program lives, as a DOS path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win16::profile {

// A bare file name is in the Windows directory; so is a relative path,
// since a task's current directory is the Windows directory. A path from
// the root is on the Windows directory's drive; one with a drive is taken
// as it is. Slashes count as backslashes. An empty name is no file.
std::optional<std::string> profile_dos_path(std::string_view name, std::string_view windows_directory);

}  // namespace win16::profile
