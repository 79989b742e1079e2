#include "dos/machine_files.h"

#include <filesystem>

#include "dos/dos_directory.h"
#include "dos/machine.h"
#include "dos/machine_settings.h"
#include "profile/host_files.h"
#include "profile/ini_document.h"
#include "win16/dos.h"

namespace win16::dos {

namespace {

std::string read_text(const std::string &path) {
  if (path.empty()) return {};
  auto contents = profile::HostFiles().read(path);
  return contents.ok() ? std::move(contents->bytes) : std::string();
}

// As GetProfileInt reads a number: the leading decimal digits with a
// minus sign, cut to 16 bits; nothing to read gives the fallback.
uint16_t profile_int(const profile::IniDocument &doc, std::string_view section, std::string_view key,
                     uint16_t fallback) {
  auto value = doc.find_value(section, key);
  if (!value || value->empty()) return fallback;
  std::string_view v = *value;
  bool negative = v.front() == '-';
  if (negative) v.remove_prefix(1);
  uint32_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    n = (n * 10 + static_cast<uint32_t>(c - '0')) & 0xffff;
  }
  return static_cast<uint16_t>(negative ? 0u - n : n);
}

// The nearest folder at or above path that is there, and the name below
// it on the way to path (empty when path itself is there).
MachineFiles::Watch nearest_folder(std::filesystem::path path) {
  std::string below;
  std::error_code ec;
  while (!std::filesystem::is_directory(path, ec) && path.has_parent_path() && path != path.parent_path()) {
    below = path.filename().string();
    path = path.parent_path();
  }
  return {path.string(), below};
}

}  // namespace

MachineFiles find_machine_files(const std::string &prefix) {
  MachineFiles f;
  std::error_code ec;
  f.prefix = std::filesystem::absolute(prefix.empty() ? default_prefix() : prefix, ec).lexically_normal().string();
  if (f.prefix.size() > 1 && f.prefix.back() == '/') f.prefix.pop_back();

  auto at_prefix = nearest_folder(f.prefix);
  f.watches.push_back({at_prefix.folder, at_prefix.name.empty() ? "machine.ini" : at_prefix.name});

  dos::MachineSettings settings = dos::parse_machine_settings(read_text(f.prefix + "/machine.ini"));
  std::string c = settings.drives.count('C') ? settings.drives['C'] : "drive_c";
  std::filesystem::path c_folder = c.front() == '/' ? std::filesystem::path(c) : std::filesystem::path(f.prefix) / c;
  auto root = dos::real_path(c_folder.string());
  if (!root) {
    auto at_c = nearest_folder(c_folder.lexically_normal());
    f.watches.push_back(at_c);
    return f;
  }
  dos::FolderView view{*root, *root, false};
  auto windows = dos::find_entry(view, "WINDOWS");
  if (!windows || !(windows->attrib & _A_SUBDIR)) {
    f.watches.push_back({*root, "windows"});
    return f;
  }
  view.folder = *root + "/" + windows->host_name;
  f.windows_folder = view.folder;
  f.watches.push_back({f.windows_folder, "win.ini"});
  if (auto e = dos::find_entry(view, "WIN.INI")) f.win_ini = view.folder + "/" + e->host_name;
  if (auto e = dos::find_entry(view, "CONTROL.INI")) f.control_ini = view.folder + "/" + e->host_name;
  return f;
}

ScreenSaveSettings read_screen_save_settings(const MachineFiles &files) {
  ScreenSaveSettings s;
  auto doc = profile::IniDocument::parse(read_text(files.win_ini));
  if (!doc) doc = profile::IniDocument::empty();
  // Installing the daemon and starting it is asking for the saver, so a
  // machine that says nothing has it on, after Windows' own two minutes.
  s.active = profile_int(**doc, "windows", "ScreenSaveActive", 1) != 0;
  s.timeout_seconds = profile_int(**doc, "windows", "ScreenSaveTimeOut", 120);
  return s;
}

bool read_passworded(const MachineFiles &files, std::string_view saver_program) {
  std::string name = std::filesystem::path(std::string(saver_program)).stem().string();
  auto doc = profile::IniDocument::parse(read_text(files.control_ini));
  if (!doc) return false;
  return profile_int(**doc, "Screen Saver." + name, "Passworded", 0) != 0;
}

}  // namespace win16::dos
