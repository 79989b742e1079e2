#include "dos/prefix_template.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dos/dos_directory.h"
#include "dos/folder_trust.h"
#include "dos/machine_settings.h"

namespace win16::dos {

namespace fs = std::filesystem;

namespace {

// A template holds settings and help texts; anything bigger is no part of it.
constexpr std::uintmax_t kMaxTemplateFile = 16 << 20;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

bool leads_out(const fs::path &relative) {
  fs::path normal = relative.lexically_normal();
  return !normal.empty() && *normal.begin() == "..";
}

Result<std::string> read_small_file(const fs::path &path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec || size > kMaxTemplateFile) return Error{"cannot copy " + path.string() + " from the prefix template"};
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) return Error{"cannot read " + path.string()};
  return text.str();
}

}  // namespace

std::string rebase_template_drives(std::string_view machine_ini, const std::string &template_folder) {
  std::string out;
  bool in_drives = false;
  while (!machine_ini.empty()) {
    size_t nl = machine_ini.find('\n');
    std::string_view line = machine_ini.substr(0, nl == std::string_view::npos ? machine_ini.size() : nl + 1);
    machine_ini.remove_prefix(line.size());
    std::string_view content = trim(line);
    if (!content.empty() && content.front() == '[') {
      size_t close = content.find(']');
      std::string section(trim(content.substr(1, close == std::string_view::npos ? 0 : close - 1)));
      for (char &c : section) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      in_drives = section == "drives";
      out += line;
      continue;
    }
    size_t eq = content.find('=');
    if (in_drives && eq != std::string_view::npos && content.front() != ';') {
      std::string_view value = trim(content.substr(eq + 1));
      if (!value.empty() && value.front() != '/' && leads_out(fs::path(value))) {
        std::string_view ending = line.substr(line.find_last_not_of("\r\n") + 1);
        out += std::string(trim(content.substr(0, eq))) + "=" +
               (fs::path(template_folder) / value).lexically_normal().string() + std::string(ending);
        continue;
      }
    }
    out += line;
  }
  return out;
}

Result<void> check_template_trusted(const std::string &template_folder) {
  auto root = real_path(template_folder);
  if (!root) return {};
  if (auto trusted = check_folder_trusted(*root, "the prefix template"); !trusted.ok()) return trusted;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(*root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_directory(ec) || it->is_symlink(ec)) continue;
    if (auto trusted = check_folder_trusted(it->path().string(), "the prefix template's folder"); !trusted.ok())
      return trusted;
  }
  if (ec) return Error{"cannot read the prefix template " + *root + ": " + ec.message()};
  return {};
}

Result<void> copy_prefix_template(const std::string &template_folder, const std::string &prefix) {
  auto root = real_path(template_folder);
  if (!root) return {};
  std::error_code ec;
  for (fs::recursive_directory_iterator it(*root, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(*root);
    const std::string target = (fs::path(prefix) / relative).string();
    fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_directory(status)) {
      if (mkdir(target.c_str(), 0755) != 0 && errno != EEXIST) return Error{"cannot make " + target};
      continue;
    }
    if (!fs::is_regular_file(status)) continue;
    auto text = read_small_file(it->path());
    if (!text.ok()) return Error{text.error()};
    const bool settings = relative == "machine.ini";
    std::string content = settings ? rebase_template_drives(*text, *root) : std::move(*text);
    if (auto made = create_private_file(target, content); !made.ok()) return made;
  }
  if (ec) return Error{"cannot read the prefix template " + *root + ": " + ec.message()};
  return {};
}

}  // namespace win16::dos
