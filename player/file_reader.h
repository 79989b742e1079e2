// An open animation file through the system's file services, read at any
// place, a piece at a time: while it plays, each frame and each buffer of
// sound is read when it is due.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win16.h"

namespace player {

class FileReader {
 public:
  // Takes `file` (which may be null: every read then fails) and closes it.
  explicit FileReader(DOSFILE *file) : file_(file) {}
  ~FileReader();
  FileReader(const FileReader &) = delete;
  FileReader &operator=(const FileReader &) = delete;

  DOSFILE *file() const { return file_; }
  // The n bytes at `at` into out; false when they are not all there. A
  // read that starts where the last one ended needs no seek.
  bool read(size_t at, size_t n, uint8_t *out);

 private:
  static constexpr size_t kUnknown = ~size_t{0};
  DOSFILE *file_;
  size_t position_ = kUnknown;  // where the file is, when known
};

}  // namespace player
