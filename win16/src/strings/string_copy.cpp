/*
 * Copies, joins and measures NUL-terminated strings, checking for null pointers before any byte is
 * read. A null source counts as an empty string, while a null destination makes the copying
 * functions return null.
 */
#include <cstring>

#include "win16/strings.h"

LPSTR WINAPI lstrcpy(LPSTR lpszString1, LPCSTR lpszString2) {
  if (!lpszString1) return nullptr;
  if (!lpszString2) lpszString2 = "";
  std::memmove(lpszString1, lpszString2, std::strlen(lpszString2) + 1);
  return lpszString1;
}

// Copies at most cChars - 1 characters and always ends the copy with a NUL.
LPSTR WINAPI lstrcpyn(LPSTR lpszString1, LPCSTR lpszString2, int cChars) {
  if (!lpszString1) return nullptr;
  // With no room even for the NUL, the destination stays untouched.
  if (cChars <= 0) return lpszString1;
  if (!lpszString2) lpszString2 = "";
  size_t n = strnlen(lpszString2, static_cast<size_t>(cChars) - 1);
  std::memmove(lpszString1, lpszString2, n);
  lpszString1[n] = '\0';
  return lpszString1;
}

LPSTR WINAPI lstrcat(LPSTR lpszString1, LPCSTR lpszString2) {
  if (!lpszString1) return nullptr;
  if (!lpszString2) return lpszString1;
  // Both lengths are taken before any byte moves, so a string can be appended to itself.
  std::memmove(lpszString1 + std::strlen(lpszString1), lpszString2, std::strlen(lpszString2) + 1);
  return lpszString1;
}

int WINAPI lstrlen(LPCSTR lpszString) { return lpszString ? static_cast<int>(std::strlen(lpszString)) : 0; }
