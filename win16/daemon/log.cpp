#include "log.h"

#include <cstdio>

namespace win16::daemon {

void log_line(std::string_view text) {
  std::fprintf(stderr, "orvanta-daemon: %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
}

std::string printable(std::string_view text, size_t limit) {
  std::string out;
  for (unsigned char c : text) {
    if (out.size() >= limit) {
      out += "...";
      break;
    }
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, c == '\\' ? "\\\\" : "\\x%02x", c);
      out += buf;
    }
  }
  return out;
}

}  // namespace win16::daemon
