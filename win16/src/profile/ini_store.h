// The profile files by host path, each parsed once and kept while it stays
// the same on disk, so that a program that reads many keys parses the file
// once and still sees another program's change at its next read.
//
// Writes are kept in memory and seen by every read at once; the file is
// rewritten later, at most once a flush delay, by a flush that takes the
// file's lock, reads it as it is then, applies this process's changes to
// it and replaces it. Windows kept its profile files in memory the same
// way, and the saver writes a key at every animation start.
//
// A cached file is trusted while its folder's change notices report
// nothing; after a notice, or where there are none, its stamp is compared,
// and for a file changed so lately that a second change could leave the
// same stamp, its bytes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/folder_watch.h"
#include "common/result.h"
#include "profile/host_files.h"
#include "profile/ini_document.h"
#include "profile/pending_changes.h"

namespace win16::profile {

class FileView;

class IniStore {
 public:
  // How long a change waits in memory, in the clock's milliseconds: the
  // longest a file can be behind, and the shortest time between two
  // rewrites of it.
  static constexpr uint64_t kFlushDelayMs = 1000;
  // A cached copy up to this size is kept while a flush reads the file.
  static constexpr size_t kKeptThroughFlush = 1 << 20;

  struct Failure {
    std::string path;
    std::string error;
  };

  explicit IniStore(std::unique_ptr<HostFiles> files = nullptr);
  ~IniStore();

  // Takes the folders' change notices, for the cached files and for the
  // caller, who may have cached where names lead.
  FolderWatch::News refresh();
  // Watches a folder from now on, in the same watch.
  std::optional<FolderWatch::Id> watch_folder(std::string_view folder);

  // The file as it is on disk now, with this process's changes. A missing
  // file reads as empty; one that cannot be read as it was read last, or
  // as empty when it never was. The view holds until the next call; what
  // it hands out, until the next call of the store.
  FileView view(const std::string &path);

  // A null value deletes the key. The names must be valid (see
  // ini_names.h). A file that cannot be read, or is read-only, is refused
  // at once; the change reaches the disk by the flush due at now plus the
  // delay, or by an earlier one.
  Result<void> write_value(const std::string &path, std::string_view section, std::string_view key,
                           std::optional<std::string_view> value, uint64_t now);
  Result<void> delete_section(const std::string &path, std::string_view section, uint64_t now);

  // When the earliest flush is due, if any file has changes waiting.
  std::optional<uint64_t> next_flush() const;
  // Writes the files whose flush is due by now, or every file with
  // changes. A file that fails keeps its changes for the next flush;
  // one that has become read-only loses them.
  std::vector<Failure> flush_due(uint64_t now);
  std::vector<Failure> flush_all();

  // Forgets every parsed file; changes not yet written are kept.
  void forget();
  // Takes a file's bytes as read already by someone else (the task
  // start-up), as if this store had read them, unless it holds the file.
  // False when they are no settings file.
  bool prime(const std::string &path, FileContents contents);
  // Does the host file work through these from now on, forgetting every
  // file and every change; tests hand in ones that fail.
  void use_files(std::unique_ptr<HostFiles> files);
  // How many times a file was parsed, for telling reads served from the
  // cache from reads that went to the disk.
  unsigned long parses() const { return parses_; }

 private:
  struct Entry {
    // Its key in entries_.
    const std::string *path = nullptr;
    FileStamp stamp;
    // Changed so lately that another change in the same clock tick would
    // leave the stamp as it is: the bytes are compared until it settles.
    bool recent = false;
    // Its folder is watched and no notice came since it was last looked at.
    bool quiet = false;
    // None while it must be read again.
    std::unique_ptr<IniDocument> doc;
    // While doc is not read whole, the copy read before it, when there was
    // one, with its stamp: what reads fall back on should doc be refused
    // further on.
    std::unique_ptr<IniDocument> before;
    FileStamp before_stamp;
    // How far doc's bytes have been looked at for the password.
    size_t secrets_looked_at = 0;
    // Why the file could not be read again, while doc is the copy read
    // before: reads are served from it, writes refused.
    std::optional<std::string> unreadable;
    PendingChanges changes;
    std::optional<uint64_t> due;
  };

  friend class FileView;

  Result<Entry *> current(const std::string &path);
  // Takes a document just read as the file's.
  void take(const std::string &path, Entry &entry, std::unique_ptr<IniDocument> doc, const FileStamp &stamp);
  // After a lookup: a document refused on the way gives way to the copy
  // before it (true then, and the lookup is asked again); one read whole
  // no longer needs that copy; bytes newly read are looked at for the
  // password.
  bool after_lookup(const std::string &path, Entry &entry);
  bool watch_folder_of(const std::string &path);
  Result<Entry *> writable(const std::string &path);
  void changed(Entry &entry, uint64_t now);
  Result<void> flush(const std::string &path, Entry &entry);
  // A file that fails is tried again at retry, or when it was due.
  template <typename Due>
  std::vector<Failure> flush_where(Due due, std::optional<uint64_t> retry);

  std::unique_ptr<HostFiles> files_;
  std::unique_ptr<FolderWatch> watch_;
  std::unordered_map<std::string, Entry> entries_;
  std::unique_ptr<IniDocument> empty_;
  unsigned long parses_ = 0;
};

// A file as a read sees it: as last read, with the changes not yet written.
// A file read in blocks that turns out too dense further on is read, from
// there on, as a file that cannot be read: as the copy read before it, when
// there is one, else as empty.
class FileView {
 public:
  bool has_section(std::string_view section) const;
  std::optional<std::string_view> find_value(std::string_view section, std::string_view key) const;
  std::vector<std::string_view> key_names(std::string_view section) const;
  std::vector<std::string_view> section_names() const;

 private:
  friend class IniStore;
  FileView(IniStore &store, const std::string *path, IniStore::Entry *entry, const PendingChanges *changes)
      : store_(store), path_(path), entry_(entry), changes_(changes) {}
  template <typename Answer>
  auto ask(Answer answer) const;

  IniStore &store_;
  // The file's entry in the store, when it could be read.
  const std::string *path_;
  IniStore::Entry *entry_;
  // Otherwise the changes waiting for it, if any.
  const PendingChanges *changes_;
};

}  // namespace win16::profile
