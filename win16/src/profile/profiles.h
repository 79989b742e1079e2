// The profile functions of KERNEL over the initialisation files: file names
// become host paths through the machine, every write is traced, and the
// results are the ones Win16 programs test.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "profile/ini_store.h"
#include "win16/types.h"

namespace win16 {

class System;

class Profiles {
 public:
  explicit Profiles(System &system);
  ~Profiles();

  // As GetPrivateProfileString: a null section lists the sections and a
  // null key the section's keys, each name ending with a NUL and the list
  // with one more. Returns the bytes copied, the last NUL not counted.
  int get_string(const char *file, const char *section, const char *key, const char *fallback, char *out, int size);
  // As GetPrivateProfileInt: the leading decimal digits, with a minus sign,
  // as a 16-bit number.
  UINT get_int(const char *file, const char *section, const char *key, int fallback);
  // As WritePrivateProfileString: a null value deletes the key, a null key
  // the section; all three null forgets every cached file. Nonzero on success.
  BOOL write_string(const char *file, const char *section, const char *key, const char *value);

  profile::IniStore &store() { return store_; }

 private:
  struct Location {
    std::string dos_path;
    std::string host_path;
  };
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  // Where a file name leads. The machine's lookup walks folders, so the
  // answer is kept and asked again only when no file is found there; kept
  // says whether it was.
  const Location *locate(const char *file, bool afresh, bool *kept = nullptr);
  // The parsed file, or null for a name that leads nowhere.
  const profile::IniDocument *read(const char *file);
  BOOL write(const Location &where, std::string_view section, const char *key, const char *value);

  System &system_;
  profile::IniStore store_;
  std::unordered_map<std::string, Location, NameHash, std::equal_to<>> locations_;
};

}  // namespace win16
