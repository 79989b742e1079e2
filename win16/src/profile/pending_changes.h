// The writes a process has made to one profile file and not yet put on
// the disk. Reads see them at once, laid over the file as last read; the
// rewrite applies them to the file as it is on the disk at that moment, so
// that what another process wrote meanwhile is kept. Applied to any file,
// they give the bytes the same writes, made one by one, would have left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "profile/ini_document.h"

namespace win16::profile {

class PendingChanges {
 public:
  // The names must be valid (see ini_names.h).
  void set(std::string_view section, std::string_view key, std::string_view value);
  void remove_key(std::string_view section, std::string_view key);
  void remove_section(std::string_view section);

  bool empty() const { return sections_.empty(); }
  void clear();

  // As IniDocument's reads, of the file with these changes made.
  bool has_section(const IniDocument &file, std::string_view section) const;
  std::optional<std::string_view> find_value(const IniDocument &file, std::string_view section,
                                             std::string_view key) const;
  std::vector<std::string_view> key_names(const IniDocument &file, std::string_view section) const;
  std::vector<std::string_view> section_names(const IniDocument &file) const;

  // The file's new bytes, or nothing when it stays as it is. Lines the
  // changes do not touch come through exactly as they were; the lines
  // they write end with CR LF.
  std::optional<std::string> apply(std::string_view bytes) const;

 private:
  struct Key {
    std::string name;  // as spelt by the write that added its line
    // The key's lines in the file go: a later value is a new line.
    bool drop_old = false;
    std::optional<std::string> value;  // none: deleted
    uint64_t added = 0;                // when its new line would have been added
  };
  struct Section {
    std::string name;
    // Every section of the name goes; what is written after is new.
    bool cleared = false;
    // When a write would first have made the section, had it not been there.
    std::optional<uint64_t> created;
    std::vector<Key> keys;
    std::unordered_map<std::string, size_t> key_index;  // upper-cased name -> keys
    const Key *find(std::string_view name) const;
  };

  Section &section(std::string_view name);
  const Section *find(std::string_view name) const;
  // A section's keys that get a new line, in the order they were added.
  static std::vector<const Key *> added_keys(const Section &s, const IniDocument *file);
  std::vector<const Section *> added_sections(const IniDocument *file) const;
  void append_section(std::string &out, const Section &s) const;

  std::vector<Section> sections_;
  std::unordered_map<std::string, size_t> section_index_;  // upper-cased name -> sections_
  uint64_t clock_ = 0;
};

}  // namespace win16::profile
