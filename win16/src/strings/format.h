// The formatting engine behind wsprintf and wsnprintf.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace win16::strings {

// Formats as USER's wsprintf does into out, which holds capacity bytes, the
// NUL included; output beyond that is dropped. Returns the characters stored
// without the NUL. A capacity of 0 stores nothing.
int format(char *out, size_t capacity, const char *format, va_list args);

}  // namespace win16::strings
