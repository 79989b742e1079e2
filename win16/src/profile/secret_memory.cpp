#include "profile/secret_memory.h"

#include <sys/prctl.h>

#include <cstdint>
#include <cstring>

#include "strings/ansi_case.h"

namespace win16::profile {

bool is_saver_password(std::string_view section, std::string_view key) {
  return ansi::equal_nocase(section, "ScreenSaver") && ansi::equal_nocase(key, "Password");
}

bool may_hold_saver_password(std::string_view bytes) {
  // Sixteen pairs of neighbours at a time, which the compiler turns into
  // vector compares; letters fold to lower case with one bit, and no other
  // byte folds to an 's' or a 'w'.
  using Lanes = uint8_t __attribute__((vector_size(16)));
  size_t i = 0;
  while (bytes.size() - i > sizeof(Lanes)) {
    Lanes any{};
    for (int n = 0; n < 64 && bytes.size() - i > sizeof(Lanes); ++n, i += sizeof(Lanes)) {
      Lanes here, next;
      std::memcpy(&here, bytes.data() + i, sizeof here);
      std::memcpy(&next, bytes.data() + i + 1, sizeof next);
      any |= reinterpret_cast<Lanes>(((here | 0x20) == 's') & ((next | 0x20) == 'w'));
    }
    for (size_t lane = 0; lane < sizeof(Lanes); ++lane)
      if (any[lane]) return true;
  }
  for (; i + 1 < bytes.size(); ++i)
    if ((bytes[i] | 0x20) == 's' && (bytes[i + 1] | 0x20) == 'w') return true;
  return false;
}

void keep_out_of_core_dumps() {
  // Also keeps other processes of the user from reading its memory through
  // ptrace or /proc, which is as it should be for a locked screen.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace win16::profile
