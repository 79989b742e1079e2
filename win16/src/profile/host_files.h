// The host file work behind the profiles: reading a file with the stamp
// that tells later whether it changed, and replacing a file whole so that a
// crash or a full disk never leaves half of one.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace win16::profile {

// What changes whenever a file's contents do: a file written in place moves
// its times, and one replaced by a rename gets another inode.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t mtime_ns = 0;
  int64_t ctime_ns = 0;
  bool operator==(const FileStamp &) const = default;
};

struct FileContents {
  std::string bytes;
  FileStamp stamp;
};

class HostFiles {
 public:
  // Larger files are refused rather than read: a profile file is small, and
  // offsets within one fit 32 bits.
  static constexpr uint64_t kMaxFileSize = 64ull << 20;

  virtual ~HostFiles() = default;

  // The file's stamp now; one that cannot be looked at does not exist.
  virtual FileStamp stamp(const std::string &path) const;
  // A missing file reads as empty, with a stamp that says so.
  virtual Result<FileContents> read(const std::string &path) const;
  // Whether a cache may learn of changes from the folder's change notices
  // rather than by looking at the file at every read.
  virtual bool notices_changes() const { return true; }
  // Writes the bytes into a file beside the old one, flushes them to the
  // disk and renames the new file over the old. A file made here is for its
  // owner only; a replaced one keeps its permissions. A symbolic link keeps
  // pointing at the file it named, which is the one replaced.
  Result<void> replace(const std::string &path, std::string_view bytes);

 protected:
  // The steps of a replace that fail when the disk does; a test overrides
  // them to fail part way. They return what write(2) and fsync(2) return.
  virtual ssize_t write_some(int fd, const char *data, size_t size);
  virtual int flush_to_disk(int fd);
};

}  // namespace win16::profile
