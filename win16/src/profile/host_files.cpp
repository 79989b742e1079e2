#include "profile/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/bounded_file.h"
#include "profile/settings_link.h"

namespace win16::profile {

namespace {

Error failure(std::string_view what, const std::string &path, int err) {
  return Error{std::string(what) + " " + path + ": " + std::strerror(err)};
}

struct Beside {
  std::string dir;
  std::string base;
  // A hidden name in the same folder, so that a directory search never
  // lists it.
  std::string hidden(std::string_view suffix) const {
    return (dir == "." ? std::string() : dir == "/" ? dir : dir + "/") + "." + base + std::string(suffix);
  }
};

Beside beside(const std::string &file) {
  size_t slash = file.rfind('/');
  if (slash == std::string::npos) return {".", file};
  return {file.substr(0, slash == 0 ? 1 : slash), file.substr(slash + 1)};
}

// Puts the new file in place: over the old one, or, where there was none,
// only while there still is none.
int put_in_place(const std::string &temp, const std::string &file, bool fresh) {
  if (!fresh) return ::rename(temp.c_str(), file.c_str());
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the exclusive rename: a link fails as well when
  // the name is taken.
  if (::link(temp.c_str(), file.c_str()) != 0) return -1;
  ::unlink(temp.c_str());
  return 0;
}

}  // namespace

FileStamp HostFiles::stamp(const std::string &path) const { return base::settings_file_stamp(path); }

Result<OpenFile> HostFiles::open(const std::string &path, const FileStamp *unchanged) const {
  return base::open_settings_file(path, unchanged);
}

Result<FileContents> HostFiles::read(const std::string &path) const {
  auto opened = open(path);
  if (!opened) return Error{opened.error()};
  FileContents out;
  out.stamp = opened->stamp;
  if (!opened->fd) return out;
  auto bytes = read_open_file(opened->fd.get(), path, kMaxFileSize);
  if (!bytes) return Error{bytes.error()};
  out.bytes = std::move(bytes.value());
  return out;
}

bool HostFiles::holds(const std::string &path, std::string_view bytes, bool start) const {
  auto where = follow_settings_link(path);
  if (!where) return false;
  UniqueFd fd(::open(where->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st;
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  char piece[65536];
  size_t at = 0;
  for (;;) {
    ssize_t n = ::read(fd.get(), piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return at == bytes.size();
    size_t same = std::min(static_cast<size_t>(n), bytes.size() - at);
    if ((!start && same < static_cast<size_t>(n)) || std::memcmp(piece, bytes.data() + at, same) != 0) return false;
    at += same;
    if (start && at == bytes.size()) return true;
  }
}

Result<FileLock> HostFiles::lock(const std::string &path) {
  // Beside the file itself, where every process that writes it, through a
  // link or not, looks for it.
  auto where = follow_settings_link(path);
  if (!where) return Error{where.error()};
  std::string name = beside(*where).hidden(".lock");
  // Never a link: the lock file is opened, and made, where it is named.
  UniqueFd fd(::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
  if (fd.get() < 0) return failure("cannot make the lock", name, errno);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Error{name + " is not a lock file"};
  while (::flock(fd.get(), LOCK_EX) != 0)
    if (errno != EINTR) return failure("cannot take the lock", name, errno);
  return FileLock(std::move(fd));
}

Result<void> HostFiles::replace(const std::string &path, std::string_view bytes, uint32_t mode, bool fresh) {
  // Through a link the file at its end is replaced and the link stays.
  auto target = follow_settings_link(path);
  if (!target) return Error{target.error()};
  const std::string &file = *target;
  Beside where = beside(file);
  std::string temp = where.hidden(".XXXXXX");
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');

  // mkostemp makes the file with O_CREAT | O_EXCL, for the owner alone.
  UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (fd.get() < 0) return failure("cannot write a file in", where.dir, errno);
  temp.assign(name.data());
  auto fail = [&](std::string_view what, int err) -> Result<void> {
    fd.reset();
    ::unlink(temp.c_str());
    return failure(what, file, err);
  };

  if (::fchmod(fd.get(), static_cast<mode_t>(mode & 07777)) != 0) return fail("cannot set the permissions of", errno);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write_some(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write", n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  if (flush_to_disk(fd.get()) != 0) return fail("cannot flush", errno);
  if (!fd.close()) return fail("cannot close", errno);
  if (put_in_place(temp, file, fresh) != 0) return fail("cannot replace", errno);

  // The rename itself reaches the disk with the directory.
  UniqueFd dir_fd(::open(where.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir_fd.get() >= 0) ::fsync(dir_fd.get());
  return {};
}

void HostFiles::remove_stale_copies(const std::string &path) {
  auto target = follow_settings_link(path);
  if (!target) return;
  Beside where = beside(*target);
  const std::string prefix = "." + where.base + ".";
  std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(where.dir.c_str()), &::closedir);
  if (!dir) return;
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  while (const dirent *d = ::readdir(dir.get())) {
    std::string_view name = d->d_name;
    // mkostemp's six letters and digits after the name, as replace makes them.
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
    std::string_view tail = name.substr(prefix.size());
    if (!std::all_of(tail.begin(), tail.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
      continue;
    struct stat st;
    if (::fstatat(dirfd(dir.get()), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    if (now - static_cast<int64_t>(st.st_mtim.tv_sec) < kStaleCopySeconds) continue;
    ::unlinkat(dirfd(dir.get()), d->d_name, 0);
  }
}

ssize_t HostFiles::write_some(int fd, const char *data, size_t size) { return ::write(fd, data, size); }

int HostFiles::flush_to_disk(int fd) { return ::fsync(fd); }

}  // namespace win16::profile
