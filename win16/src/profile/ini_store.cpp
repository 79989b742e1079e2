#include "profile/ini_store.h"

#include <sys/stat.h>

#include <chrono>

#include "profile/ini_edit.h"

namespace win16::profile {

namespace {

// File times move in coarse ticks, two seconds on some file systems. A
// change gives the file the time of its tick, so one whose time is older
// than this always shows; one within it may change again under the same
// stamp.
constexpr int64_t kSettleNs = 2'000'000'000;

bool changed_lately(const FileStamp &stamp) {
  if (!stamp.exists) return false;
  int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  return stamp.mtime_ns > now - kSettleNs;
}

}  // namespace

IniStore::IniStore(std::unique_ptr<HostFiles> files) : empty_(IniDocument::parse({})) { use_files(std::move(files)); }

IniStore::~IniStore() = default;

bool IniStore::watch_folder_of(const std::string &path) {
  if (!watch_) return false;
  // A link's notices come from the folder of the file it points to.
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return false;
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  return watch_->watch(slash == 0 ? "/" : path.substr(0, slash)).has_value();
}

Result<const IniStore::Entry *> IniStore::current(const std::string &path) {
  // A cached file does not know its folder's watch: a notice from any
  // folder sends every one back to its stamp.
  if (watch_ && !watch_->poll().none())
    for (auto &[name, entry] : entries_) entry.quiet = false;
  auto it = entries_.find(path);
  if (it != entries_.end() && it->second.quiet) return &it->second;

  // The watch starts before the file is looked at, so that no change can
  // fall between the two.
  bool watched = watch_folder_of(path);
  FileStamp now = files_->stamp(path);
  std::optional<Result<FileContents>> fresh;
  if (it != entries_.end() && it->second.stamp == now) {
    Entry &entry = it->second;
    if (!entry.recent) {
      entry.quiet = watched;
      return &entry;
    }
    fresh = files_->read(path);
    if (*fresh && (*fresh)->stamp == now && (*fresh)->bytes == entry.doc->bytes()) {
      entry.recent = changed_lately(now);
      entry.quiet = watched;
      return &entry;
    }
  }
  Result<FileContents> read = fresh ? std::move(*fresh) : files_->read(path);
  if (!read) {
    // Not kept: the next read tries the disk again.
    if (it != entries_.end()) entries_.erase(it);
    return Error{read.error()};
  }
  ++parses_;
  Entry entry;
  entry.stamp = read->stamp;
  entry.recent = changed_lately(read->stamp);
  entry.quiet = watched;
  entry.doc = IniDocument::parse(std::move(read->bytes));
  return &entries_.insert_or_assign(path, std::move(entry)).first->second;
}

const IniDocument &IniStore::document(const std::string &path, bool *exists) {
  auto entry = current(path);
  if (exists) *exists = entry && entry.value()->stamp.exists;
  return entry ? *entry.value()->doc : *empty_;
}

Result<void> IniStore::store(const std::string &path, std::optional<std::string> bytes) {
  if (!bytes) return {};
  if (auto written = files_->replace(path, *bytes); !written) {
    entries_.erase(path);
    return written;
  }
  // What was written is known, so it is parsed from memory, not read back.
  // The write's own notices make the next read look at the stamp again.
  ++parses_;
  Entry entry;
  entry.stamp = files_->stamp(path);
  entry.recent = changed_lately(entry.stamp);
  entry.doc = IniDocument::parse(std::move(*bytes));
  entries_.insert_or_assign(path, std::move(entry));
  return {};
}

Result<void> IniStore::write_value(const std::string &path, std::string_view section, std::string_view key,
                                   std::optional<std::string_view> value) {
  // A file that cannot be read is not written either: that would lose it.
  auto entry = current(path);
  if (!entry) return Error{entry.error()};
  const IniDocument &doc = *entry.value()->doc;
  return store(path, value ? with_value(doc, section, key, *value) : without_key(doc, section, key));
}

Result<void> IniStore::delete_section(const std::string &path, std::string_view section) {
  auto entry = current(path);
  if (!entry) return Error{entry.error()};
  return store(path, without_section(*entry.value()->doc, section));
}

void IniStore::forget() { entries_.clear(); }

void IniStore::use_files(std::unique_ptr<HostFiles> files) {
  files_ = files ? std::move(files) : std::make_unique<HostFiles>();
  watch_ = files_->notices_changes() ? std::make_unique<FolderWatch>() : nullptr;
  entries_.clear();
}

}  // namespace win16::profile
