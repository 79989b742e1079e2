// One profile file, parsed: its bytes as read, every line with what it is,
// and an index of sections and keys for lookups that do not grow with the
// file. The bytes stay as they were so that a rewrite can keep every line
// it does not change exactly as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace win16::profile {

enum class LineKind : uint8_t {
  Blank,
  Comment,  // first non-blank character ';'
  Section,  // [name]
  Key,      // name=value
  Other,    // anything else, kept but meaning nothing
};

struct IniLine {
  uint32_t begin = 0;        // offset of the line in the bytes
  uint32_t length = 0;       // without its line break
  uint8_t break_length = 0;  // 2 for CR LF, 1 for LF or CR, 0 at the end of the file
  LineKind kind = LineKind::Other;
  // The section or key name, trimmed; for a key also its value, trimmed and
  // out of its quotes.
  uint32_t name_begin = 0, name_length = 0;
  uint32_t value_begin = 0, value_length = 0;
};

// A section's lines: its header and everything up to the next header.
struct IniSection {
  uint32_t header = 0;
  uint32_t end = 0;
};

class IniDocument {
 public:
  // Held by pointer: the index points into the bytes.
  static std::unique_ptr<IniDocument> parse(std::string bytes);
  IniDocument(const IniDocument &) = delete;
  IniDocument &operator=(const IniDocument &) = delete;

  const std::string &bytes() const { return bytes_; }
  const std::vector<IniLine> &lines() const { return lines_; }
  const std::vector<IniSection> &sections() const { return sections_; }
  std::string_view text(const IniLine &line) const { return {bytes_.data() + line.begin, line.length}; }
  std::string_view name(const IniLine &line) const { return {bytes_.data() + line.name_begin, line.name_length}; }
  std::string_view value(const IniLine &line) const { return {bytes_.data() + line.value_begin, line.value_length}; }
  std::string_view section_name(const IniSection &s) const { return name(lines_[s.header]); }

  // Names are matched without regard to case and to blanks around them.
  // Only the first section of a name counts, and in it the first key.
  const IniSection *find_section(std::string_view section) const;
  const IniLine *find_key(std::string_view section, std::string_view key) const;
  std::optional<std::string_view> find_value(std::string_view section, std::string_view key) const;
  // Each name once, as first spelt, in file order.
  std::vector<std::string_view> key_names(std::string_view section) const;
  std::vector<std::string_view> section_names() const;

 private:
  IniDocument() = default;
  void index();

  struct NameKey {
    uint32_t section;  // index into sections_; unused for section names
    std::string_view name;
  };
  struct NameHash {
    size_t operator()(const NameKey &k) const;
  };
  struct NameEqual {
    bool operator()(const NameKey &a, const NameKey &b) const;
  };

  std::string bytes_;
  std::vector<IniLine> lines_;
  std::vector<IniSection> sections_;
  std::unordered_map<NameKey, uint32_t, NameHash, NameEqual> section_index_;  // to sections_
  std::unordered_map<NameKey, uint32_t, NameHash, NameEqual> key_index_;      // to lines_
};

}  // namespace win16::profile
