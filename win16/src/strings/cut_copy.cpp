/*
 * Copies text into a fixed buffer, cutting it so that the NUL still fits.
 */
#include "strings/cut_copy.h"

#include <algorithm>
#include <cstring>

namespace win16::strings {

int cut_copy(char *out, int size, std::string_view text) {
  // With size 5, "Windows" is cut to "Wind" and 4 is returned.
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  if (n > 0) std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace win16::strings
