#include "dos/mount_table.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "dos/dos_directory.h"

namespace win16::dos {

namespace {

// Mount points escape blanks and backslashes as octal, "\040" for a space.
std::string unescape(std::string_view s) {
  auto octal = [](char c) { return c >= '0' && c <= '7'; };
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && octal(s[i + 1]) && octal(s[i + 2]) && octal(s[i + 3])) {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    size_t j = line.find(' ', i);
    if (j == std::string_view::npos) j = line.size();
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

}  // namespace

std::string mount_type(std::string_view canonical_path, std::string_view mountinfo) {
  std::string best_type;
  size_t best_len = 0;
  bool found = false;
  while (!mountinfo.empty()) {
    size_t nl = mountinfo.find('\n');
    std::string_view line = mountinfo.substr(0, nl);
    mountinfo = nl == std::string_view::npos ? std::string_view{} : mountinfo.substr(nl + 1);
    auto fields = split(line);
    // id parent dev root mount-point options [optional...] - type source super-options
    if (fields.size() < 7) continue;
    size_t sep = 6;
    while (sep < fields.size() && fields[sep] != "-") ++sep;
    if (sep + 1 >= fields.size()) continue;
    std::string point = unescape(fields[4]);
    // Later lines win a tie: a mount made over another hides it.
    if (inside(canonical_path, point) && (!found || point.size() >= best_len)) {
      best_len = point.size();
      best_type = std::string(fields[sep + 1]);
      found = true;
    }
  }
  return best_type;
}

bool on_disc_filesystem(std::string_view canonical_path) {
  std::ifstream in("/proc/self/mountinfo");
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  std::string type = mount_type(canonical_path, text.str());
  return type == "iso9660" || type == "udf";
}

}  // namespace win16::dos
