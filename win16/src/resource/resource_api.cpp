// The public resource functions of USER: LoadString, LoadIcon, LoadCursor.
#include <cstring>

#include "resource/resources.h"
#include "system.h"
#include "win16/user.h"

using win16::System;

// Copies at most cbBuffer - 1 bytes and a NUL; the result counts the bytes
// copied. A missing string gives 0 and an empty buffer.
int WINAPI LoadString(HINSTANCE hinst, UINT idResource, LPSTR lpszBuffer, int cbBuffer) {
  if (!lpszBuffer || cbBuffer <= 0) return 0;
  const char *text = System::get().resources().find_string(hinst, idResource);
  size_t length = text ? std::strlen(text) : 0;
  if (length > static_cast<size_t>(cbBuffer - 1)) length = static_cast<size_t>(cbBuffer - 1);
  if (length) std::memcpy(lpszBuffer, text, length);
  lpszBuffer[length] = '\0';
  return static_cast<int>(length);
}

HICON WINAPI LoadIcon(HINSTANCE hinst, LPCSTR pszIcon) { return System::get().resources().load_icon(hinst, pszIcon); }

HCURSOR WINAPI LoadCursor(HINSTANCE hinst, LPCSTR pszCursor) {
  return System::get().resources().load_cursor(hinst, pszCursor);
}
