#include "source_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rc {

SourceFiles disk_files(std::vector<std::string> include_dirs) {
  SourceFiles files;
  files.include_dirs = std::move(include_dirs);
  files.read = [](const std::string &path) -> win16::Result<std::string> {
    std::ifstream in(path, std::ios::binary);
    if (!in) return win16::Error{std::strerror(errno)};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return win16::Error{"read error"};
    return text.str();
  };
  return files;
}

SourceFiles memory_files(std::map<std::string, std::string> files) {
  SourceFiles out;
  out.read = [files = std::move(files)](const std::string &path) -> win16::Result<std::string> {
    auto it = files.find(std::filesystem::path(path).lexically_normal().string());
    if (it == files.end()) return win16::Error{"No such file or directory"};
    return it->second;
  };
  return out;
}

std::vector<std::string> candidate_paths(const SourceFiles &files, const std::string &naming_file,
                                         const std::string &name, bool system_name) {
  std::vector<std::string> out;
  if (!system_name) out.push_back(join_path(folder_of(naming_file), name));
  for (const auto &dir : files.include_dirs) out.push_back(join_path(dir, name));
  if (system_name) out.push_back(join_path(folder_of(naming_file), name));
  return out;
}

std::string folder_of(const std::string &path) { return std::filesystem::path(path).parent_path().string(); }

std::string join_path(const std::string &folder, const std::string &name) {
  std::filesystem::path p(name);
  if (folder.empty() || p.is_absolute()) return p.lexically_normal().string();
  return (std::filesystem::path(folder) / p).lexically_normal().string();
}

}  // namespace rc
