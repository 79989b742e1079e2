// Reading a whole file that someone else may have put there: only a
// regular file, never more than a bound, and without waiting on a pipe or
// a device that never ends. Header-only, so that a small tool that reads
// the same inputs as a large program applies the same rule at no cost.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/result.h"

namespace base {

// The bound of a settings file, a machine file or a script.
inline constexpr uint64_t kMaxInputFileSize = 64ull << 20;

// Reads what fd holds, which fstat must show as a regular file of at most
// limit bytes; a file that grows past the limit while it is read is
// refused too. path names the file in the errors.
inline std::string too_large_file(const std::string &path, uint64_t limit) {
  return path + " is too large (over " + std::to_string(limit >> 20) + " MiB)";
}

// What fd holds, when fstat shows a regular file of at most limit bytes.
inline Result<struct stat> look_at_open_file(int fd, const std::string &path, uint64_t limit) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Error{"cannot look at " + path + ": " + std::strerror(errno)};
  if (!S_ISREG(st.st_mode)) return Error{path + " is not a file"};
  if (static_cast<uint64_t>(st.st_size) > limit) return Error{too_large_file(path, limit)};
  return st;
}

inline Result<std::string> read_open_file(int fd, const std::string &path, uint64_t limit,
                                          struct stat *status = nullptr) {
  auto looked = look_at_open_file(fd, path, limit);
  if (!looked) return Error{looked.error()};
  const struct stat &st = *looked;
  const std::string too_large = too_large_file(path, limit);
  if (status) *status = st;
  std::string bytes(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      // The file may have grown since fstat. A small read tells, so that a
      // file that did not grow is held once, not in a buffer twice its size.
      char more[4096];
      ssize_t n = ::read(fd, more, sizeof more);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Error{"cannot read " + path + ": " + std::strerror(errno)};
      if (n == 0) break;
      if (bytes.size() + static_cast<size_t>(n) > limit) return Error{too_large};
      bytes.append(more, static_cast<size_t>(n));
      got = bytes.size();
      continue;
    }
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Error{"cannot read " + path + ": " + std::strerror(errno)};
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// Opens and reads path by the rule above. Not blocking, so that a pipe
// under the name cannot hold the reader before fstat shows what it is.
inline Result<std::string> read_bounded_file(const std::string &path, uint64_t limit = kMaxInputFileSize) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Error{"cannot open " + path + ": " + std::strerror(errno)};
  Result<std::string> out = read_open_file(fd, path, limit);
  ::close(fd);
  return out;
}

}  // namespace base
