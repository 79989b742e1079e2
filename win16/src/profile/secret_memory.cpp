#include "profile/secret_memory.h"

#include <sys/prctl.h>

#include "strings/ansi_case.h"

namespace win16::profile {

bool is_saver_password(std::string_view section, std::string_view key) {
  return ansi::equal_nocase(section, "ScreenSaver") && ansi::equal_nocase(key, "Password");
}

void keep_out_of_core_dumps() {
  // Also keeps other processes of the user from reading its memory through
  // ptrace or /proc, which is as it should be for a locked screen.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace win16::profile
