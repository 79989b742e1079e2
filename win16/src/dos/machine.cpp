#include "dos/machine.h"

#include <cstdlib>
#include <filesystem>

#include "system.h"

namespace win16 {

namespace {

std::string default_prefix() {
  if (const char *p = std::getenv("ORVANTA_PREFIX"); p && *p) return p;
  if (const char *x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/orvanta";
  if (const char *h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/orvanta";
  return "orvanta";
}

}  // namespace

Machine::Machine(System &system) : system_(system) {
  prefix_ = system.config().prefix.empty() ? default_prefix() : system.config().prefix;
  std::error_code ec;
  std::filesystem::create_directories(prefix_ + "/drive_c/WINDOWS/SYSTEM", ec);
}

Machine::~Machine() = default;

// Provisional: C: only, names taken as given.
Result<std::string> Machine::host_path(std::string_view dos_path) const {
  if (dos_path.size() < 2 || dos_path[1] != ':') return Error{"not a DOS path: " + std::string(dos_path)};
  char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(dos_path[0])));
  if (drive != 'C') return Error{std::string("no drive ") + drive + ":"};
  std::string out = prefix_ + "/drive_c";
  std::string rest(dos_path.substr(2));
  for (char &c : rest)
    if (c == '\\') c = '/';
  if (rest.empty() || rest[0] != '/') out += '/';
  return out + rest;
}

}  // namespace win16
