#include "profile/profile_path.h"

namespace win16::profile {

std::optional<std::string> profile_dos_path(std::string_view name, std::string_view windows_directory) {
  if (name.empty()) return std::nullopt;
  std::string path(name);
  for (char &c : path)
    if (c == '/') c = '\\';
  bool has_drive = path.size() >= 2 && path[1] == ':';
  if (has_drive) return path;
  if (path.front() == '\\') return std::string(windows_directory.substr(0, 2)) + path;
  return std::string(windows_directory) + "\\" + path;
}

}  // namespace win16::profile
