/*
 * Hands variable arguments to the shared formatter; the two entry points differ only in whether
 * the output limit is fixed or comes from the caller.
 */
#include <cstdarg>

#include "strings/format.h"
#include "win16/strings.h"

namespace {
// Windows never let wsprintf write more than this, the NUL included.
constexpr size_t kWsprintfLimit = 1024;
}  // namespace

int WINAPI wsprintf(LPSTR lpszOut, LPCSTR lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  int n = win16::strings::format(lpszOut, kWsprintfLimit, lpszFormat, args);
  va_end(args);
  return n;
}

int WINAPI wsnprintf(LPSTR lpszOut, int cbOut, LPCSTR lpszFormat, ...) {
  // Checked before the cast, which would turn a negative size into a huge capacity.
  if (cbOut <= 0) return 0;
  va_list args;
  va_start(args, lpszFormat);
  int n = win16::strings::format(lpszOut, static_cast<size_t>(cbOut), lpszFormat, args);
  va_end(args);
  return n;
}
