#include "guardian/options.h"

#include <charconv>
#include <string_view>

namespace guardian {

namespace {

bool parse_ms(std::string_view text, int &out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 100 || value > 600000) return false;
  out = value;
  return true;
}

}  // namespace

base::Result<Options> parse_options(int argc, const char *const *argv) {
  Options options;
  int i = 1;
  for (; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--compositor-lock") {
      options.compositor_lock = true;
      continue;
    }
    if (i + 1 >= argc) return base::Error{std::string(arg) + " needs a value"};
    std::string_view value = argv[++i];
    if (arg == "--trace") {
      options.trace = value;
    } else if (arg == "--display") {
      options.display = value;
    } else if (arg == "--hang-after") {
      if (!parse_ms(value, options.hang_after_ms))
        return base::Error{"--hang-after takes milliseconds from 100 to 600000"};
    } else if (arg == "--start-grace") {
      if (!parse_ms(value, options.start_grace_ms))
        return base::Error{"--start-grace takes milliseconds from 100 to 600000"};
    } else {
      return base::Error{"unknown option " + std::string(arg)};
    }
  }
  for (; i < argc; ++i) options.command.emplace_back(argv[i]);
  if (options.command.empty()) return base::Error{"no command after --"};
  return options;
}

}  // namespace guardian
