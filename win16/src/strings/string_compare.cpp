#include <string_view>

#include "strings/ansi_case.h"
#include "win16/strings.h"

namespace {
// A null string compares as an empty one rather than faulting.
std::string_view text(LPCSTR s) { return s ? std::string_view(s) : std::string_view(); }
}  // namespace

int WINAPI lstrcmp(LPCSTR lpsz1, LPCSTR lpsz2) {
  std::string_view a = text(lpsz1), b = text(lpsz2);
  // Compared as unsigned bytes, so that the upper half of the set sorts last.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int WINAPI lstrcmpi(LPCSTR lpsz1, LPCSTR lpsz2) { return win16::ansi::compare_nocase(text(lpsz1), text(lpsz2)); }
