#include "profile/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace win16::profile {

namespace {

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(const UniqueFd &) = delete;
  UniqueFd &operator=(const UniqueFd &) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the close went well: the last data of a
  // file can fail to reach the disk here.
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

FileStamp stamp_of(const struct stat &st) {
  FileStamp s;
  s.exists = true;
  s.device = static_cast<uint64_t>(st.st_dev);
  s.inode = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<uint64_t>(st.st_size);
  s.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.ctime_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return s;
}

Error failure(std::string_view what, const std::string &path, int err) {
  return Error{std::string(what) + " " + path + ": " + std::strerror(err)};
}

// The file a write is meant for: the target of a symbolic link rather than
// the link, which a rename would replace with a plain file.
Result<std::string> write_target(const std::string &path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return failure("cannot follow the link", path, errno);
  return std::string(resolved);
}

}  // namespace

FileStamp HostFiles::stamp(const std::string &path) const {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return stamp_of(st);
}

Result<FileContents> HostFiles::read(const std::string &path) const {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return FileContents{};
    return failure("cannot open", path, errno);
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return failure("cannot look at", path, errno);
  if (!S_ISREG(st.st_mode)) return Error{path + " is not a file"};
  if (static_cast<uint64_t>(st.st_size) > kMaxFileSize) return Error{path + " is too large for a settings file"};
  FileContents out;
  out.stamp = stamp_of(st);
  out.bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (;;) {
    if (got == out.bytes.size()) {
      // The file may have grown since fstat; read on until its end.
      if (out.bytes.size() >= kMaxFileSize) break;
      out.bytes.resize(out.bytes.size() + 4096);
    }
    ssize_t n = ::read(fd.get(), out.bytes.data() + got, out.bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failure("cannot read", path, errno);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.bytes.resize(got);
  return out;
}

Result<void> HostFiles::replace(const std::string &path, std::string_view bytes) {
  auto target = write_target(path);
  if (!target) return Error{target.error()};
  const std::string &file = target.value();

  mode_t mode = S_IRUSR | S_IWUSR;
  struct stat st;
  bool existed = ::stat(file.c_str(), &st) == 0;
  if (existed) mode = st.st_mode & 07777;

  size_t slash = file.rfind('/');
  std::string dir = slash == std::string::npos ? "." : file.substr(0, slash == 0 ? 1 : slash);
  std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  // Hidden, so that a directory search never lists a half-written file.
  std::string temp = (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + "." + base + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');

  UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (fd.get() < 0) return failure("cannot write a file in", dir, errno);
  temp.assign(name.data());
  auto fail = [&](std::string_view what, int err) -> Result<void> {
    fd.reset();
    ::unlink(temp.c_str());
    return failure(what, file, err);
  };

  // mkostemp made the file for the owner alone; a replaced file keeps its mode.
  if (existed && ::fchmod(fd.get(), mode) != 0) return fail("cannot keep the permissions of", errno);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write_some(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write", n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  if (flush_to_disk(fd.get()) != 0) return fail("cannot flush", errno);
  if (!fd.close()) return fail("cannot close", errno);
  if (::rename(temp.c_str(), file.c_str()) != 0) return fail("cannot replace", errno);

  // The rename itself reaches the disk with the directory.
  UniqueFd dir_fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir_fd.get() >= 0) ::fsync(dir_fd.get());
  return {};
}

ssize_t HostFiles::write_some(int fd, const char *data, size_t size) { return ::write(fd, data, size); }

int HostFiles::flush_to_disk(int fd) { return ::fsync(fd); }

}  // namespace win16::profile
