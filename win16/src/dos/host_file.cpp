#include "dos/host_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace win16::dos {

// The host may take part of a write (a signal, a nearly full disk); the
// rest is offered again until it refuses outright.
bool HostFile::write_out(const char *data, size_t bytes, size_t &done) {
  done = 0;
  while (done < bytes) {
    ssize_t n = ::write(fd_.get(), data + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      failed_ = true;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool HostFile::write_gathered() {
  if (gathered_.empty()) return true;
  size_t done = 0;
  bool ok = write_out(gathered_.data(), gathered_.size(), done);
  gathered_.clear();
  return ok;
}

size_t HostFile::write(const void *buffer, size_t bytes) {
  if (!fd_) return 0;
  const char *data = static_cast<const char *>(buffer);
  if (gathered_.size() + bytes <= kGathered && bytes < kGathered) {
    gathered_.insert(gathered_.end(), data, data + bytes);
    return bytes;
  }
  if (!write_gathered()) return 0;
  if (bytes < kGathered) {
    gathered_.assign(data, data + bytes);
    return bytes;
  }
  size_t done = 0;
  write_out(data, bytes, done);
  return done;
}

size_t HostFile::read(void *buffer, size_t bytes) {
  if (!fd_ || !write_gathered()) return 0;
  char *data = static_cast<char *>(buffer);
  size_t done = 0;
  while (done < bytes) {
    ssize_t n = ::read(fd_.get(), data + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed_ = true;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool HostFile::seek(long offset, int origin) {
  if (!fd_ || origin < 0 || origin > 2 || !write_gathered()) return false;
  constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  return ::lseek(fd_.get(), static_cast<off_t>(offset), kWhence[origin]) >= 0;
}

bool HostFile::close() {
  if (!fd_) return !failed_;
  bool ok = write_gathered();
  ok = fd_.close() && ok;
  return ok && !failed_;
}

}  // namespace win16::dos
