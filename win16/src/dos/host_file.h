// The host side of an open DOS file: its descriptor, written to and read
// from directly. A program moves its data in blocks of a buffer's size,
// and each such block is one host read or write, with nothing copied in
// between. Small writes are gathered, as the C run-time's buffer gathered
// them, and written out before the next read, the next large write or the
// close; a failure to write them out shows at the close.
#pragma once

#include <cstddef>
#include <vector>

#include "base/unique_fd.h"

namespace win16::dos {

class HostFile {
 public:
  explicit HostFile(base::UniqueFd fd) : fd_(std::move(fd)) {}
  ~HostFile() { close(); }
  HostFile(const HostFile &) = delete;
  HostFile &operator=(const HostFile &) = delete;

  // The bytes read: short at the end of the file or on an error.
  size_t read(void *buffer, size_t bytes);
  // The bytes taken: short when the host refused the rest (a full disk).
  size_t write(const void *buffer, size_t bytes);
  // Moves to offset from the start (0), the place now (1) or the end (2),
  // after writing out what is held; false, and the place as it was, when
  // the origin is none of these or the place would be before the start.
  bool seek(long offset, int origin);
  // Whether a read or a write has failed since the file was opened.
  bool failed() const { return failed_; }
  // Writes out what is held and closes; false when anything failed, now
  // or before.
  bool close();

  // Writes shorter than this are gathered up to this many bytes.
  static constexpr size_t kGathered = 4096;

 private:
  bool write_out(const char *data, size_t bytes, size_t &done);
  bool write_gathered();

  base::UniqueFd fd_;
  std::vector<char> gathered_;
  bool failed_ = false;
};

}  // namespace win16::dos
