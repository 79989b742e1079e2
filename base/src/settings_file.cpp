#include "base/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/bounded_file.h"
#include "base/dos_folder.h"
#include "base/folder_trust.h"
#include "base/unique_fd.h"

namespace base {

namespace {

// More links than this in a row are no dotfile manager's.
constexpr int kMaxLinks = 8;

bool owned_by_user(const struct stat &st) { return st.st_uid == geteuid() || st.st_uid == 0; }

std::string octal_mode(mode_t mode) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(mode & 07777));
  return buf;
}

// The path with its folder in canonical form; the last name is kept as it
// is, a link or not.
Result<std::string> with_real_folder(const std::string &path) {
  std::filesystem::path p(path);
  auto folder = dos::real_path(p.parent_path().empty() ? "." : p.parent_path().string());
  if (!folder) return Error{"the folder of " + path + " is not there"};
  return (*folder == "/" ? "" : *folder) + "/" + p.filename().string();
}

FileStamp stamp_of(const struct stat &st) {
  FileStamp s;
  s.exists = true;
  s.device = static_cast<uint64_t>(st.st_dev);
  s.inode = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<uint64_t>(st.st_size);
  s.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.ctime_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  s.mode = static_cast<uint32_t>(st.st_mode);
  return s;
}

}  // namespace

Result<std::string> follow_settings_link(const std::string &path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  const std::string refused = "the settings file " + path + " is a link that is not followed: ";
  std::string at = path;
  for (int hop = 0;; ++hop) {
    auto real = with_real_folder(at);
    if (!real) return Error{refused + real.error()};
    at = *real;
    const std::string folder = std::filesystem::path(at).parent_path().string();
    if (::lstat(at.c_str(), &st) != 0) return Error{refused + at + " is not there"};
    if (!owned_by_user(st))
      return Error{refused + at + " belongs to another user (uid " + std::to_string(st.st_uid) + ")"};
    if (auto trusted = check_folder_trusted(folder, "the folder of"); !trusted) return Error{refused + trusted.error()};
    if (!S_ISLNK(st.st_mode)) break;
    if (hop == kMaxLinks) return Error{refused + "it leads through too many links"};
    std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4095) + 1);
    ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return Error{refused + "cannot read the link " + at};
    std::filesystem::path next(std::string(target.data(), static_cast<size_t>(n)));
    at = (next.is_absolute() ? next : std::filesystem::path(folder) / next).lexically_normal().string();
  }
  if (!S_ISREG(st.st_mode)) return Error{refused + at + " is not a file"};
  if (st.st_mode & (S_IWGRP | S_IWOTH))
    return Error{refused + at + " can be written by others than its owner (mode " + octal_mode(st.st_mode) + ")"};
  return at;
}

FileStamp settings_file_stamp(const std::string &path) {
  auto where = follow_settings_link(path);
  struct stat st;
  if (!where || ::lstat(where->c_str(), &st) != 0) return {};
  return stamp_of(st);
}

namespace {

// Not blocking, so that a pipe under the name cannot hold the reader; never
// through a link at the end, which is followed by the rule above or not at all.
int open_no_link(const std::string &path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

}  // namespace

Result<OpenSettingsFile> open_settings_file(const std::string &path, const FileStamp *unchanged) {
  // Most settings files are no link: opened at once, without a look first.
  UniqueFd fd(open_no_link(path));
  if (fd && unchanged && unchanged->exists && S_ISREG(unchanged->mode) && unchanged->size <= kMaxInputFileSize)
    return OpenSettingsFile{std::move(fd), *unchanged};
  if (fd.get() < 0 && errno == ELOOP) {
    auto where = follow_settings_link(path);
    if (!where) return Error{where.error()};
    fd.reset(open_no_link(*where));
  }
  if (fd.get() < 0) {
    if (errno == ENOENT) return OpenSettingsFile{};
    if (errno == ELOOP) return Error{path + " was made a link while it was read"};
    return Error{"cannot open " + path + ": " + std::strerror(errno)};
  }
  auto st = look_at_open_file(fd.get(), path, kMaxInputFileSize);
  if (!st) return Error{st.error()};
  return OpenSettingsFile{std::move(fd), stamp_of(*st)};
}

Result<FileContents> read_settings_file(const std::string &path) {
  auto opened = open_settings_file(path);
  if (!opened) return Error{opened.error()};
  if (!opened->fd) return FileContents{};
  struct stat st;
  auto bytes = read_open_file(opened->fd.get(), path, kMaxInputFileSize, &st);
  if (!bytes) return Error{bytes.error()};
  FileContents out;
  out.stamp = stamp_of(st);
  out.bytes = std::move(bytes.value());
  return out;
}

}  // namespace base
