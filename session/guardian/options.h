// The guardian's command line:
//   orvanta-guardian [--trace FILE] [--hang-after MS] [--start-grace MS] [--display NAME] [--compositor-lock]
//                    -- COMMAND ARGS...
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace guardian {

struct Options {
  std::vector<std::string> command;
  std::string trace;
  std::string display;  // empty: $DISPLAY
  // A running saver silent this long is taken for hung.
  int hang_after_ms = 3000;
  // A saver just started may take this long to say anything.
  int start_grace_ms = 10000;
  // The compositor holds the lock (Wayland's session lock): the guardian
  // only supervises the saver, with no display connection of its own.
  bool compositor_lock = false;
};

base::Result<Options> parse_options(int argc, const char *const *argv);

inline constexpr const char *kUsage =
    "usage: orvanta-guardian [--trace FILE] [--hang-after MS] [--start-grace MS] [--display NAME] "
    "[--compositor-lock] -- COMMAND ARGS...";

}  // namespace guardian
