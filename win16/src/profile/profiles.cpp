#include "profile/profiles.h"

#include <cstring>
#include <vector>

#include "common/trace.h"
#include "dos/machine.h"
#include "profile/ini_edit.h"
#include "profile/ini_text.h"
#include "profile/profile_path.h"
#include "strings/ansi_case.h"
#include "strings/cut_copy.h"
#include "system.h"

namespace win16 {

namespace {

// Names one after another, each with its NUL, and one NUL more at the end.
// A list too long for the buffer ends with a name cut short and the two
// NULs, and counts as Windows counts it then: the size less two.
int copy_list(char *out, int size, const std::vector<std::string_view> &names) {
  if (size < 2) {
    out[0] = '\0';
    return 0;
  }
  size_t limit = static_cast<size_t>(size) - 1;  // room for the names, the final NUL aside
  size_t n = 0;
  for (std::string_view name : names) {
    if (n + name.size() + 1 > limit) {
      size_t room = limit - n;
      if (room >= 2) {
        std::memcpy(out + n, name.data(), room - 1);
        out[n + room - 1] = '\0';
        n += room;
      }
      out[n] = '\0';
      return size - 2;
    }
    std::memcpy(out + n, name.data(), name.size());
    n += name.size();
    out[n++] = '\0';
  }
  out[n] = '\0';
  return static_cast<int>(n);
}

// The leading decimal digits with an optional minus sign: "42A" is 42 and
// "B" is 0. Win16 hands out 16 bits of it.
UINT to_uint16(std::string_view v) {
  bool negative = !v.empty() && v.front() == '-';
  if (negative) v.remove_prefix(1);
  uint32_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    n = n * 10 + static_cast<uint32_t>(c - '0');
  }
  return static_cast<UINT>(static_cast<uint16_t>(negative ? 0u - n : n));
}

// The screen savers' password must not reach the trace, scrambled or not.
bool is_secret(std::string_view section, std::string_view key) {
  return ansi::equal_nocase(profile::trim_blanks(section), "ScreenSaver") &&
         ansi::equal_nocase(profile::trim_blanks(key), "Password");
}

}  // namespace

Profiles::Profiles(System &system) : system_(system) {}
Profiles::~Profiles() = default;

const Profiles::Location *Profiles::locate(const char *file, bool afresh, bool *kept) {
  if (kept) *kept = false;
  if (!file) return nullptr;
  std::string_view name = file;
  if (!afresh)
    if (auto it = locations_.find(name); it != locations_.end()) {
      if (kept) *kept = true;
      return &it->second;
    }
  auto dos = profile::profile_dos_path(name, system_.machine().windows_directory());
  if (!dos) return nullptr;
  auto host = system_.machine().host_path(*dos);
  if (!host) return nullptr;
  return &locations_.insert_or_assign(std::string(name), Location{std::move(*dos), std::move(host.value())})
              .first->second;
}

const profile::IniDocument *Profiles::read(const char *file) {
  bool known = false;
  const Location *where = locate(file, false, &known);
  if (!where) return nullptr;
  bool exists = false;
  const profile::IniDocument *doc = &store_.document(where->host_path, &exists);
  if (exists || !known) return doc;
  // The name may stand for another host file by now, one made since under
  // another case of its name.
  where = locate(file, true);
  return where ? &store_.document(where->host_path) : nullptr;
}

int Profiles::get_string(const char *file, const char *section, const char *key, const char *fallback, char *out,
                         int size) {
  if (!out || size <= 0) return 0;
  const profile::IniDocument *doc = read(file);
  if (!section || !key) {
    if (!doc) return copy_list(out, size, {});
    return copy_list(out, size, section ? doc->key_names(section) : doc->section_names());
  }
  std::optional<std::string_view> value;
  if (doc) value = doc->find_value(section, key);
  return strings::cut_copy(out, size, value ? *value : std::string_view(fallback ? fallback : ""));
}

UINT Profiles::get_int(const char *file, const char *section, const char *key, int fallback) {
  UINT otherwise = static_cast<UINT>(static_cast<uint16_t>(fallback));
  if (!section || !key) return otherwise;
  const profile::IniDocument *doc = read(file);
  if (!doc) return otherwise;
  auto value = doc->find_value(section, key);
  // An empty value is no number at all, as a missing key is.
  if (!value || value->empty()) return otherwise;
  return to_uint16(*value);
}

BOOL Profiles::write_string(const char *file, const char *section, const char *key, const char *value) {
  if (!section) {
    if (key || value) return FALSE;
    store_.forget();
    locations_.clear();
    return TRUE;
  }
  // A write always asks the machine: it must reach the file that is there now.
  const Location *where = locate(file, true);
  if (!where) {
    system_.trace().write("profile", {{"file", file ? file : ""}, {"section", section}, {"error", "no such file"}});
    return FALSE;
  }
  return write(*where, section, key, value);
}

BOOL Profiles::write(const Location &where, std::string_view section, const char *key, const char *value) {
  std::string_view shown = value ? std::string_view(value) : std::string_view();
  if (key && value && is_secret(section, key)) shown = "(hidden)";
  bool valid = profile::valid_section_name(section) && (!key || profile::valid_key_name(key)) &&
               (!value || profile::valid_value(value));

  Result<void> done = Error{"refused: the name or value would change other lines"};
  if (valid) {
    if (!key) done = store_.delete_section(where.host_path, section);
    else done = store_.write_value(where.host_path, section, key, value ? std::optional<std::string_view>(value) : std::nullopt);
  }

  // What was asked, then how it went: nothing more when it worked.
  auto note = [&](auto... outcome) {
    Trace &trace = system_.trace();
    TraceField file{"file", where.dos_path}, in{"section", section}, deleted{"deleted", 1};
    if (!key) trace.write("profile", {file, in, deleted, outcome...});
    else if (!value) trace.write("profile", {file, in, TraceField{"key", key}, deleted, outcome...});
    else trace.write("profile", {file, in, TraceField{"key", key}, TraceField{"value", shown}, outcome...});
  };
  if (done) {
    note();
    return TRUE;
  }
  note(TraceField{"error", done.error()});
  return FALSE;
}

}  // namespace win16
