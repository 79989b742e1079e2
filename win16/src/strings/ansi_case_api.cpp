#include <cstdint>

#include "strings/ansi_case.h"
#include "win16/strings.h"

namespace {

// A pointer whose high word is 0 carries one character in its low byte, the
// old way of asking for a single character's case.
bool is_single_char(LPCSTR p) { return (reinterpret_cast<uintptr_t>(p) >> 16) == 0; }

template <char (*Map)(char)>
LPSTR map_string(LPSTR s) {
  if (is_single_char(s)) {
    auto c = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(s) & 0xFF);
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<uint8_t>(Map(static_cast<char>(c)))));
  }
  for (char *p = s; *p; ++p) *p = Map(*p);
  return s;
}

char upper(char c) { return win16::ansi::to_upper(c); }
char lower(char c) { return win16::ansi::to_lower(c); }

}  // namespace

LPSTR WINAPI AnsiUpper(LPSTR lpszString) { return map_string<upper>(lpszString); }
LPSTR WINAPI AnsiLower(LPSTR lpszString) { return map_string<lower>(lpszString); }

// Maps exactly cbString bytes, NULs included, as a buffer rather than a string.
UINT WINAPI AnsiUpperBuff(LPSTR lpszString, UINT cbString) {
  if (!lpszString) return 0;
  for (UINT i = 0; i < cbString; ++i) lpszString[i] = upper(lpszString[i]);
  return cbString;
}

// The set has one byte per character; the end of the string is not passed.
LPSTR WINAPI AnsiNext(LPCSTR lpchCurrentChar) {
  if (!lpchCurrentChar) return nullptr;
  return const_cast<LPSTR>(*lpchCurrentChar ? lpchCurrentChar + 1 : lpchCurrentChar);
}

BOOL WINAPI IsCharAlpha(char chTest) { return win16::ansi::is_alpha(static_cast<uint8_t>(chTest)); }
BOOL WINAPI IsCharUpper(char chTest) { return win16::ansi::is_upper(static_cast<uint8_t>(chTest)); }
BOOL WINAPI IsCharLower(char chTest) { return win16::ansi::is_lower(static_cast<uint8_t>(chTest)); }
