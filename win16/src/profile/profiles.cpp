#include "profile/profiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/trace.h"
#include "dos/dos_names.h"
#include "dos/machine.h"
#include "profile/ini_names.h"
#include "profile/ini_text.h"
#include "profile/profile_path.h"
#include "strings/ansi_case.h"
#include "strings/cut_copy.h"
#include "system.h"

namespace win16 {

namespace {

// Names one after another, each with its NUL, and one NUL more at the end,
// an empty list too. A list too long for the buffer ends with a name cut
// short and the two NULs, and counts as Windows counts it then: the size
// less two.
int copy_list(char *out, int size, const std::vector<std::string_view> &names) {
  if (size < 2) {
    out[0] = '\0';
    return 0;
  }
  size_t limit = static_cast<size_t>(size) - 1;  // room for the names, the final NUL aside
  size_t n = 0;
  for (std::string_view name : names) {
    if (n + name.size() + 1 > limit) {
      size_t fits = limit - 1 > n ? limit - 1 - n : 0;
      std::memcpy(out + n, name.data(), fits);
      out[size - 2] = '\0';
      out[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(out + n, name.data(), name.size());
    n += name.size();
    out[n++] = '\0';
  }
  out[n] = '\0';
  if (n == 0) out[1] = '\0';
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

// Where a name mentions a password, however it is spelt and whatever
// follows it: a refused write may carry the value in the name itself.
size_t password_in(std::string_view text) {
  constexpr std::string_view word = "PASSWORD";
  for (size_t i = 0; i + word.size() <= text.size(); ++i) {
    size_t j = 0;
    while (j < word.size() && ansi::to_upper(text[i + j]) == word[j]) ++j;
    if (j == word.size()) return i;
  }
  return std::string_view::npos;
}

// A name as the trace shows it: cut after the word password when more follows.
std::string shown_name(std::string_view name) {
  size_t at = password_in(name);
  if (at == std::string_view::npos) return std::string(name);
  size_t end = at + 8;
  if (profile::trim_blanks(name.substr(end)).empty()) return std::string(name);
  return std::string(name.substr(0, end)) + "(hidden)";
}

std::string_view without_trailing_blanks(std::string_view s) {
  while (!s.empty() && profile::is_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool still_there(const auto &location) {
  struct stat st {};
  return ::lstat(location.host_path.c_str(), &st) == 0;
}

}  // namespace

Profiles::Profiles(System &system) : system_(system) {}

Profiles::~Profiles() { flush_all(); }

const Profiles::Location *Profiles::locate(const char *file) {
  FolderWatch::News news = store_.refresh();
  if (news.everything)
    locations_.clear();
  else if (!news.changed.empty())
    std::erase_if(locations_, [&](const auto &item) {
      const auto &folder = item.second.folder;
      return !folder || std::find(news.changed.begin(), news.changed.end(), *folder) != news.changed.end();
    });

  if (!file) return nullptr;
  std::string_view name = file;
  if (auto it = locations_.find(name); it != locations_.end()) return &it->second;
  auto dos = profile::profile_dos_path(name, system_.machine().windows_directory());
  if (!dos) return nullptr;
  auto resolve = [&]() -> std::optional<Location> {
    auto loc = system_.machine().locate_settings_file(*dos);
    if (!loc) return std::nullopt;
    Location found{std::move(*dos), std::move(loc->host), loc->drive && loc->drive->cdrom,
                   store_.watch_folder(loc->view.folder)};
    found.there = loc->entry.has_value() || still_there(found);
    return found;
  };
  auto found = resolve();
  // DOS paths in any case, as locate gives them.
  std::string asked = found ? found->dos_path : *dos;
  for (char &c : asked) c = dos::upper(c);
  auto known = known_.find(asked);
  // The folders cannot be read now (no descriptor left, say): the file is
  // where it was found last, when it is still there, and its cached copy
  // stands.
  if (known != known_.end() && (!found || (!found->there && known->second.there && still_there(known->second)))) {
    unkept_ = known->second;
    return &unkept_;
  }
  if (!found) return nullptr;
  if (known_.size() < kMaxKnown || known_.count(found->dos_path)) {
    Location plain = *found;
    plain.folder.reset();
    known_.insert_or_assign(plain.dos_path, std::move(plain));
  }
  if (found->folder) {
    // Asked again now that the folder is watched, so that no change can
    // fall between the answer and the watch.
    dos = found->dos_path;
    auto again = resolve();
    if (again && again->host_path == found->host_path && again->folder == found->folder)
      return &locations_.insert_or_assign(std::string(name), std::move(*again)).first->second;
  }
  unkept_ = std::move(*found);
  unkept_.folder.reset();
  return &unkept_;
}

bool Profiles::prime(const std::string &dos_path, const std::string &host_path, profile::FileContents contents) {
  const Drive *drive = system_.machine().drive(dos_path.empty() ? 'C' : dos_path[0]);
  if (!store_.prime(host_path, std::move(contents))) return false;
  known_.insert_or_assign(dos_path, Location{dos_path, host_path, drive && drive->cdrom, std::nullopt, true});
  return true;
}

int Profiles::get_string(const char *file, const char *section, const char *key, const char *fallback, char *out,
                         int size) {
  if (!out || size <= 0) return 0;
  const Location *where = locate(file);
  std::optional<profile::FileView> view;
  if (where) view.emplace(store_.view(where->host_path));
  if (!section || !key) {
    if (!view) return copy_list(out, size, {});
    return copy_list(out, size, section ? view->key_names(section) : view->section_names());
  }
  std::optional<std::string_view> value;
  if (view) value = view->find_value(section, key);
  // Windows strips the blanks a default ends with, as it does a value's.
  return strings::cut_copy(out, size, value ? *value : without_trailing_blanks(fallback ? fallback : ""));
}

UINT Profiles::get_int(const char *file, const char *section, const char *key, int fallback) {
  UINT otherwise = static_cast<UINT>(static_cast<uint16_t>(fallback));
  if (!section || !key) return otherwise;
  const Location *where = locate(file);
  if (!where) return otherwise;
  auto value = store_.view(where->host_path).find_value(section, key);
  // An empty value is no number at all, as a missing key is.
  if (!value || value->empty()) return otherwise;
  return to_uint16(*value);
}

bool Profiles::trace_failures(const std::vector<profile::IniStore::Failure> &failures) {
  for (const auto &f : failures) {
    std::string dos = system_.machine().dos_path_of(f.path);
    system_.trace().write("profile", {{"file", dos.empty() ? f.path : dos}, {"error", f.error}});
  }
  return failures.empty();
}

void Profiles::flush_due() {
  std::optional<uint64_t> due = store_.next_flush();
  if (!due) return;
  uint64_t now = system_.backend().clock().now_ms();
  if (*due <= now) trace_failures(store_.flush_due(now));
}

bool Profiles::flush_all() { return trace_failures(store_.flush_all()); }

BOOL Profiles::write_string(const char *file, const char *section, const char *key, const char *value) {
  if (!section) {
    if (key || value) return FALSE;
    // Where the names lead stays known: the folders' notices tell when
    // that changes, and the files themselves are read afresh.
    bool written = flush_all();
    store_.forget();
    return written ? TRUE : FALSE;
  }
  const Location *where = locate(file);
  if (!where) {
    system_.trace().write("profile",
                          {{"file", file ? file : ""}, {"section", shown_name(section)}, {"error", "no such file"}});
    return FALSE;
  }
  return write(*where, section, key, value);
}

BOOL Profiles::write(const Location &where, std::string_view section, const char *key, const char *value) {
  bool secret = password_in(section) != std::string_view::npos || (key && password_in(key) != std::string_view::npos);
  std::string_view shown = value ? std::string_view(value) : std::string_view();
  if (value && secret) shown = "(hidden)";
  bool valid = profile::valid_section_name(section) && (!key || profile::valid_key_name(key)) &&
               (!value || profile::valid_value(value));

  Result<void> done = Error{"refused: the name or value would change other lines"};
  uint64_t now = system_.backend().clock().now_ms();
  if (valid && where.read_only_drive)
    done = Error{"refused: the drive is read-only"};
  else if (valid && !key)
    done = store_.delete_section(where.host_path, section, now);
  else if (valid)
    done = store_.write_value(where.host_path, section, key,
                              value ? std::optional<std::string_view>(value) : std::nullopt, now);

  // What was asked, then how it went: nothing more when it worked.
  auto note = [&](auto... outcome) {
    Trace &trace = system_.trace();
    TraceField file{"file", where.dos_path}, in{"section", shown_name(section)}, deleted{"deleted", 1};
    if (!key)
      trace.write("profile", {file, in, deleted, outcome...});
    else if (!value)
      trace.write("profile", {file, in, TraceField{"key", shown_name(key)}, deleted, outcome...});
    else
      trace.write("profile", {file, in, TraceField{"key", shown_name(key)}, TraceField{"value", shown}, outcome...});
  };
  if (done) {
    note();
    return TRUE;
  }
  note(TraceField{"error", done.error()});
  return FALSE;
}

}  // namespace win16
