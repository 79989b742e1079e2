// A settings file of the emulated machine as every process reads it: only
// a regular file, never more than the bound, without waiting on a pipe, and
// through a link only when the link is the user's own and safe. A settings
// file kept elsewhere and linked in, as dotfile managers do, is followed
// only when no one but the user could have put it there or turned it
// elsewhere, by the rule the layer applies to the prefix: each link on the
// way, and the file at its end, belongs to the user (or to root), and each
// of their folders, and every folder above those, is one that only its
// owner may write (or, above, a sticky one); the file itself may be
// written by its owner alone.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"
#include "base/unique_fd.h"

namespace base {

// What changes whenever a file's contents do: a file written in place moves
// its times, and one replaced by a rename gets another inode.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t mtime_ns = 0;
  int64_t ctime_ns = 0;
  uint32_t mode = 0;
  bool operator==(const FileStamp &) const = default;
};

struct FileContents {
  std::string bytes;
  FileStamp stamp;
};

// Where the bytes of the settings file at path are: path itself when it is
// no link (or is not there), else the checked file at the end of the links,
// by its canonical path. An error says why a link is not followed.
Result<std::string> follow_settings_link(const std::string &path);

// The file's stamp now; one that cannot be looked at does not exist.
FileStamp settings_file_stamp(const std::string &path);

// A settings file opened for reading by that rule, with its stamp as it was
// opened; a missing file has no descriptor, and a stamp that says so. A
// caller that knows the file unchanged since it took its stamp (its folder's
// change notices said nothing since) hands that in, and a file that is no
// link is then not looked at again.
struct OpenSettingsFile {
  UniqueFd fd;
  FileStamp stamp;
};
Result<OpenSettingsFile> open_settings_file(const std::string &path, const FileStamp *unchanged = nullptr);

// A missing file reads as empty, with a stamp that says so; larger files
// than the bound of outside input are refused rather than read.
Result<FileContents> read_settings_file(const std::string &path);

}  // namespace base
