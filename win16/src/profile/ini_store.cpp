#include "profile/ini_store.h"

#include <sys/stat.h>

#include <chrono>

#include "profile/secret_memory.h"

namespace win16::profile {

namespace {

// File times move in coarse ticks, two seconds on some file systems. A
// change gives the file the time of its tick, so one whose time is older
// than this always shows; one within it may change again under the same
// stamp.
constexpr int64_t kSettleNs = 2'000'000'000;

bool changed_lately(const FileStamp &stamp) {
  if (!stamp.exists) return false;
  int64_t now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return stamp.mtime_ns > now - kSettleNs;
}

// The file holds the screen savers' password: no one but its owner may read
// it. Most files are told from their bytes, without a search of the sections.
bool holds_password(const IniDocument &doc) {
  return may_hold_saver_password(doc.bytes()) && doc.find_value("ScreenSaver", "Password").has_value();
}

}  // namespace

IniStore::IniStore(std::unique_ptr<HostFiles> files) : empty_(IniDocument::empty()) { use_files(std::move(files)); }

IniStore::~IniStore() = default;

FolderWatch::News IniStore::refresh() {
  if (!watch_) return {};
  FolderWatch::News news = watch_->poll();
  // A cached file does not know its folder's watch: a notice from any
  // folder sends every one back to its stamp.
  if (!news.none())
    for (auto &[name, entry] : entries_) entry.quiet = false;
  return news;
}

std::optional<FolderWatch::Id> IniStore::watch_folder(std::string_view folder) {
  if (!watch_) return std::nullopt;
  return watch_->watch(folder);
}

bool IniStore::watch_folder_of(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  return watch_folder(std::string_view(path).substr(0, slash == 0 ? 1 : slash)).has_value();
}

Result<IniStore::Entry *> IniStore::current(const std::string &path) {
  auto it = entries_.find(path);
  if (it != entries_.end() && it->second.doc && it->second.quiet) return &it->second;

  // The watch starts before the file is looked at, so that no change can
  // fall between the two.
  bool watched = watch_folder_of(path);
  if (it != entries_.end() && it->second.doc) {
    Entry &entry = it->second;
    FileStamp now = files_->stamp(path);
    if (entry.stamp == now && (!entry.recent || files_->holds(path, entry.doc->bytes(), !entry.doc->complete()))) {
      entry.unreadable.reset();
      entry.recent = changed_lately(now);
      entry.quiet = watched;
      return &entry;
    }
  }
  if (it == entries_.end()) {
    it = entries_.emplace(path, Entry{}).first;
    it->second.path = &it->first;
  }
  Entry &entry = it->second;
  // A file forgotten while its folder has said nothing is as it was when
  // its stamp was taken.
  const FileStamp *unchanged = watched && entry.quiet ? &entry.stamp : nullptr;
  Result<OpenFile> opened = files_->open(path, unchanged);
  Result<std::unique_ptr<IniDocument>> doc = Error{opened ? std::string() : opened.error()};
  if (opened)
    doc = opened->fd ? IniDocument::read_from(std::move(opened->fd), opened->stamp.size) : IniDocument::empty();
  if (!doc) {
    std::string why = opened ? path + ": " + doc.error() : doc.error();
    // What was read before stays what the file says, rather than the
    // defaults, when it cannot be read again (no descriptor left, a link
    // put in its place): a locked saver must go on seeing that it is
    // locked. It is not written from, and the next read tries the disk.
    if (entry.doc) {
      entry.unreadable = why;
      entry.quiet = false;
      return &entry;
    }
    // Not kept, unless changes wait for it: the next read tries the disk again.
    if (entry.changes.empty()) entries_.erase(it);
    return Error{why};
  }
  ++parses_;
  take(path, entry, std::move(doc.value()), opened->stamp);
  entry.quiet = watched;
  return &entry;
}

void IniStore::take(const std::string &path, Entry &entry, std::unique_ptr<IniDocument> doc, const FileStamp &stamp) {
  // The copy before stands behind a document not yet read whole: the last
  // one read whole, else the last one read.
  if (doc->complete()) {
    entry.before.reset();
  } else if (entry.doc && (entry.doc->complete() || !entry.before)) {
    entry.before = std::move(entry.doc);
    entry.before_stamp = entry.stamp;
  }
  entry.unreadable.reset();
  entry.stamp = stamp;
  entry.recent = changed_lately(stamp);
  entry.doc = std::move(doc);
  entry.secrets_looked_at = 0;
  after_lookup(path, entry);
}

bool IniStore::after_lookup(const std::string &path, Entry &entry) {
  if (!entry.doc) return false;
  if (const auto &refusal = entry.doc->refusal()) {
    // As a file that cannot be read again: read as the copy before, if
    // any, not written from, and tried again at the next read.
    entry.unreadable = path + ": " + *refusal;
    entry.quiet = false;
    entry.doc = std::move(entry.before);
    entry.stamp = entry.before_stamp;
    entry.secrets_looked_at = 0;
    after_lookup(path, entry);
    return true;
  }
  if (entry.doc->complete()) entry.before.reset();
  std::string_view bytes = entry.doc->bytes();
  if (bytes.size() > entry.secrets_looked_at) {
    // One byte back, for a name cut in two between blocks.
    std::string_view fresh = bytes.substr(entry.secrets_looked_at ? entry.secrets_looked_at - 1 : 0);
    // Of a file read in part, that it may hold it is enough.
    if (may_hold_saver_password(fresh) && (!entry.doc->complete() || holds_password(*entry.doc)))
      keep_out_of_core_dumps();
    entry.secrets_looked_at = bytes.size();
  }
  return false;
}

FileView IniStore::view(const std::string &path) {
  auto entry = current(path);
  if (!entry) {
    auto it = entries_.find(path);
    return {*this, nullptr, nullptr, it == entries_.end() ? nullptr : &it->second.changes};
  }
  return {*this, entry.value()->path, entry.value(), nullptr};
}

template <typename Answer>
auto FileView::ask(Answer answer) const {
  for (;;) {
    if (!entry_ || !entry_->doc) return answer(*store_.empty_, entry_ ? &entry_->changes : changes_);
    auto found = answer(*entry_->doc, entry_->changes.empty() ? nullptr : &entry_->changes);
    if (!store_.after_lookup(*path_, *entry_)) return found;
  }
}

bool FileView::has_section(std::string_view section) const {
  return ask([&](const IniDocument &file, const PendingChanges *changes) {
    return changes ? changes->has_section(file, section) : file.has_section(section);
  });
}

std::optional<std::string_view> FileView::find_value(std::string_view section, std::string_view key) const {
  return ask([&](const IniDocument &file, const PendingChanges *changes) {
    return changes ? changes->find_value(file, section, key) : file.find_value(section, key);
  });
}

std::vector<std::string_view> FileView::key_names(std::string_view section) const {
  return ask([&](const IniDocument &file, const PendingChanges *changes) {
    return changes ? changes->key_names(file, section) : file.key_names(section);
  });
}

std::vector<std::string_view> FileView::section_names() const {
  return ask([&](const IniDocument &file, const PendingChanges *changes) {
    return changes ? changes->section_names(file) : file.section_names();
  });
}

Result<IniStore::Entry *> IniStore::writable(const std::string &path) {
  // A file that cannot be read is not written either: that would lose it.
  auto entry = current(path);
  if (!entry) return entry;
  Entry &e = *entry.value();
  // A write looks at the whole file, as its rewrite will: one too dense
  // is refused however near its top the key is.
  if (e.doc && !e.doc->complete()) {
    if (!e.doc->read_all()) {
      std::string why = path + ": " + *e.doc->refusal();
      after_lookup(path, e);
      return Error{why};
    }
    after_lookup(path, e);
  }
  if (e.unreadable) return Error{*e.unreadable};
  const FileStamp &stamp = e.stamp;
  if (stamp.exists && !(stamp.mode & S_IWUSR)) return Error{path + " is read-only"};
  return entry;
}

void IniStore::changed(Entry &entry, uint64_t now) {
  if (!entry.due) entry.due = now + kFlushDelayMs;
}

Result<void> IniStore::write_value(const std::string &path, std::string_view section, std::string_view key,
                                   std::optional<std::string_view> value, uint64_t now) {
  auto entry = writable(path);
  if (!entry) return Error{entry.error()};
  Entry &e = *entry.value();
  if (value && is_saver_password(section, key)) keep_out_of_core_dumps();
  if (value)
    e.changes.set(section, key, *value);
  else
    e.changes.remove_key(section, key);
  changed(e, now);
  return {};
}

Result<void> IniStore::delete_section(const std::string &path, std::string_view section, uint64_t now) {
  auto entry = writable(path);
  if (!entry) return Error{entry.error()};
  entry.value()->changes.remove_section(section);
  changed(*entry.value(), now);
  return {};
}

Result<void> IniStore::flush(const std::string &path, Entry &entry) {
  auto lock = files_->lock(path);
  if (!lock) return Error{lock.error()};
  files_->remove_stale_copies(path);
  // The file is read again under the lock. A large copy held till now goes
  // first, so that no more than the old and the new bytes are held at once;
  // a small one stays until the file has been read, so that a read that
  // fails leaves the process what it knew (a locked saver, that it is).
  entry.quiet = false;
  entry.before.reset();
  if (entry.doc && entry.doc->bytes().size() > kKeptThroughFlush) {
    entry.doc.reset();
    entry.stamp = {};
  }
  for (int attempt = 0;; ++attempt) {
    auto read = files_->read(path);
    if (!read) return Error{read.error()};
    entry.doc.reset();
    entry.stamp = {};
    FileStamp was = read->stamp;
    if (was.exists && !(was.mode & S_IWUSR)) {
      entry.changes.clear();
      entry.due.reset();
      return Error{path + " is read-only"};
    }
    std::optional<std::string> bytes = entry.changes.apply(read->bytes);
    if (bytes) read->bytes = {};
    auto doc = IniDocument::parse(bytes ? std::move(*bytes) : std::move(read->bytes));
    if (!doc) return Error{path + ": " + doc.error()};
    ++parses_;
    if (bytes) {
      uint32_t mode = was.exists ? was.mode & 07777 : S_IRUSR | S_IWUSR;
      if (holds_password(*doc.value())) mode &= S_IRWXU;
      auto written = files_->replace(path, doc.value()->bytes(), mode, !was.exists);
      // A file made meanwhile where there was none is read and changed in turn.
      if (!written && !was.exists && attempt == 0 && files_->stamp(path).exists) continue;
      if (!written) return written;
      was = files_->stamp(path);
    }
    entry.stamp = was;
    entry.recent = changed_lately(was);
    entry.quiet = false;
    entry.doc = std::move(doc.value());
    entry.secrets_looked_at = 0;
    entry.changes.clear();
    entry.due.reset();
    return {};
  }
}

std::optional<uint64_t> IniStore::next_flush() const {
  std::optional<uint64_t> next;
  for (const auto &[path, entry] : entries_)
    if (entry.due && (!next || *entry.due < *next)) next = entry.due;
  return next;
}

template <typename Due>
std::vector<IniStore::Failure> IniStore::flush_where(Due due, std::optional<uint64_t> retry) {
  std::vector<Failure> failures;
  for (auto &[path, entry] : entries_) {
    if (!entry.due || !due(*entry.due)) continue;
    if (auto done = flush(path, entry); !done) {
      failures.push_back({path, done.error()});
      // Tried again a delay later, not at every wait.
      if (entry.due && retry) entry.due = *retry;
    }
  }
  return failures;
}

std::vector<IniStore::Failure> IniStore::flush_due(uint64_t now) {
  return flush_where([now](uint64_t due) { return due <= now; }, now + kFlushDelayMs);
}

std::vector<IniStore::Failure> IniStore::flush_all() {
  return flush_where([](uint64_t) { return true; }, std::nullopt);
}

void IniStore::forget() {
  // The entries stay, for the files to be read again, but not their copies.
  for (auto &[path, entry] : entries_) {
    entry.doc.reset();
    entry.before.reset();
  }
}

bool IniStore::prime(const std::string &path, FileContents contents) {
  if (entries_.count(path)) return true;
  auto doc = IniDocument::parse(std::move(contents.bytes));
  if (!doc) return false;
  Entry entry;
  entry.stamp = contents.stamp;
  entry.recent = changed_lately(contents.stamp);
  entry.doc = std::move(doc.value());
  if (holds_password(*entry.doc)) keep_out_of_core_dumps();
  entry.secrets_looked_at = entry.doc->bytes().size();
  auto it = entries_.emplace(path, std::move(entry)).first;
  it->second.path = &it->first;
  return true;
}

void IniStore::use_files(std::unique_ptr<HostFiles> files) {
  files_ = files ? std::move(files) : std::make_unique<HostFiles>();
  watch_ = files_->notices_changes() ? std::make_unique<FolderWatch>() : nullptr;
  entries_.clear();
}

}  // namespace win16::profile
