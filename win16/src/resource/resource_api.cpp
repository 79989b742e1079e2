// The public resource functions of USER: LoadString, LoadIcon, LoadCursor.
#include "resource/resources.h"
#include "strings/cut_copy.h"
#include "system.h"
#include "win16/user.h"

using win16::System;

// A missing string gives 0 and an empty buffer.
int WINAPI LoadString(HINSTANCE hinst, UINT idResource, LPSTR lpszBuffer, int cbBuffer) {
  if (!lpszBuffer || cbBuffer <= 0) return 0;
  const char *text = System::get().resources().find_string(hinst, idResource);
  return win16::strings::cut_copy(lpszBuffer, cbBuffer, text ? text : "");
}

HICON WINAPI LoadIcon(HINSTANCE hinst, LPCSTR pszIcon) { return System::get().resources().load_icon(hinst, pszIcon); }

HCURSOR WINAPI LoadCursor(HINSTANCE hinst, LPCSTR pszCursor) {
  return System::get().resources().load_cursor(hinst, pszCursor);
}
