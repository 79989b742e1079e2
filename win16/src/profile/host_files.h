// The host file work behind the profiles: reading a file with the stamp
// that tells later whether it changed, replacing a file whole so that a
// crash or a full disk never leaves half of one, and the lock that keeps
// two processes' rewrites of one file apart.
//
// A profile file that is a link is read, locked and replaced at the end of
// the link, the link kept, only when the link is the user's own and safe
// (profile/settings_link.h); any other link is neither read nor replaced.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/settings_file.h"
#include "common/bounded_file.h"
#include "common/result.h"
#include "profile/unique_fd.h"

namespace win16::profile {

// What changes whenever a file's contents do, and a file as read with it.
using base::FileContents;
using base::FileStamp;
// A file opened for reading, with its stamp: no descriptor when it is missing.
using OpenFile = base::OpenSettingsFile;

// Held while one process reads, changes and replaces a file: every process
// of the layer takes it, from a hidden file beside the one it guards.
class FileLock {
 public:
  FileLock(FileLock &&) = default;
  FileLock &operator=(FileLock &&) = default;

 private:
  friend class HostFiles;
  explicit FileLock(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;
};

class HostFiles {
 public:
  // Larger files are refused rather than read: a profile file is small, and
  // offsets within one fit 32 bits.
  static constexpr uint64_t kMaxFileSize = kMaxInputFileSize;

  virtual ~HostFiles() = default;

  // The file's stamp now; one that cannot be looked at does not exist.
  virtual FileStamp stamp(const std::string &path) const;
  // Opens the file to read it, bounded as a read is; `unchanged` as for
  // base::open_settings_file.
  virtual Result<OpenFile> open(const std::string &path, const FileStamp *unchanged = nullptr) const;
  // The whole file, as opened: a missing file reads as empty, with a stamp
  // that says so.
  Result<FileContents> read(const std::string &path) const;
  // Whether the file holds exactly these bytes, or with `start` begins
  // with them: read in pieces, so that a cache can check its copy without
  // making a second one.
  bool holds(const std::string &path, std::string_view bytes, bool start = false) const;
  // Whether a cache may learn of changes from the folder's change notices
  // rather than by looking at the file at every read.
  virtual bool notices_changes() const { return true; }
  // Waits for the file's lock and holds it while the result lives.
  Result<FileLock> lock(const std::string &path);
  // Writes the bytes into a new file beside the old one, flushes them to
  // the disk and renames the new file over the old. The new file gets the
  // mode given. With `fresh` there was no file when it was read: one that
  // has appeared since is not replaced.
  Result<void> replace(const std::string &path, std::string_view bytes, uint32_t mode, bool fresh);
  // Removes the new copies that writers killed part way through a replace
  // left beside the file, once they are older than a writer could take;
  // called with the file's lock held, so that no live writer's copy goes.
  void remove_stale_copies(const std::string &path);
  static constexpr int64_t kStaleCopySeconds = 60;

 protected:
  // The steps of a replace that fail when the disk does; a test overrides
  // them to fail part way. They return what write(2) and fsync(2) return.
  virtual ssize_t write_some(int fd, const char *data, size_t size);
  virtual int flush_to_disk(int fd);
};

}  // namespace win16::profile
