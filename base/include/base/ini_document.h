// One initialisation (.ini) file, parsed for reading: its bytes as read and a
// compact index of the sections and keys a read can find, so that lookups do
// not grow with the file and the index stays smaller than the file. Lines are
// taken apart again from the bytes when a lookup needs them.
//
// The index is made as reads need it: a lookup goes through the section
// headers only as far as the section it wants, and takes apart the lines of
// that section alone, so that a read of one key near the top of a large file
// does not pay for the rest. What a lookup finds is what it would find in an
// index of the whole file. The file is still looked at whole when it is
// parsed, so that one too dense for an index is refused at once, as before
// any read of it. Lookups change the index under them: a document is read
// from one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace base {

class IniDocument {
 public:
  // However dense the file, its index may take no more than its own size
  // and this much: a file that would need more is refused, as one too large.
  static constexpr size_t kIndexSlack = 4u << 20;

  // Held by pointer: the index points into the bytes.
  static Result<std::unique_ptr<IniDocument>> parse(std::string bytes);
  static std::unique_ptr<IniDocument> empty();
  IniDocument(const IniDocument &) = delete;
  IniDocument &operator=(const IniDocument &) = delete;

  const std::string &bytes() const { return bytes_; }

  // Names match without regard to ANSI case or the blanks around them. Only
  // the first section of a name is read, and in it the first key of a name.
  bool has_section(std::string_view section) const;
  std::optional<std::string_view> find_value(std::string_view section, std::string_view key) const;
  // Each name once, as first spelt, in file order.
  std::vector<std::string_view> key_names(std::string_view section) const;
  std::vector<std::string_view> section_names() const;

 private:
  IniDocument() = default;

  // Slots hold an index plus one; zero is free.
  using Slots = std::vector<uint32_t>;
  static constexpr uint32_t kKeysUnread = UINT32_MAX;

  // Where a section's header starts, and once its lines have been taken
  // apart, where its keys are in keys_.
  struct Section {
    uint32_t header;
    uint32_t first_key = 0;
    uint32_t key_count = kKeysUnread;
  };

  std::string_view section_name(uint32_t s) const;
  std::string_view key_name(uint32_t k) const;
  std::optional<uint32_t> section_of(std::string_view name) const;
  std::optional<uint32_t> key_of(uint32_t section, std::string_view name) const;
  // Goes on to the next section header of a name not met before; false at
  // the end of the file.
  bool next_section() const;
  void read_keys(uint32_t section) const;
  bool add_section(uint32_t begin) const;
  void add_key(uint32_t section, uint32_t begin) const;
  void grow_key_slots() const;

  std::string bytes_;
  // Made as lookups need it (see above).
  mutable std::vector<Section> sections_;
  mutable std::vector<uint32_t> keys_;  // where each read key's line starts
  mutable Slots section_slots_;
  mutable Slots key_slots_;
  // Where the search for section headers goes on from.
  mutable size_t headers_from_ = 0;
};

}  // namespace base
