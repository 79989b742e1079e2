#include "player/file_reader.h"

#include <climits>
#include <cstdio>

namespace player {

FileReader::~FileReader() {
  if (file_) dos_fclose(file_);
}

bool FileReader::read(size_t at, size_t n, uint8_t *out) {
  if (!file_ || at > LONG_MAX) return false;
  if (n == 0) return true;
  if (at != position_ && dos_fseek(file_, static_cast<long>(at), SEEK_SET) != 0) {
    position_ = kUnknown;
    return false;
  }
  const bool whole = dos_fread(out, 1, n, file_) == n;
  position_ = whole ? at + n : kUnknown;
  return whole;
}

}  // namespace player
