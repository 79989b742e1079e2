// One initialisation (.ini) file, parsed for reading: its bytes as read and a
// compact index of the sections and keys a read can find, so that lookups do
// not grow with the file and the index stays smaller than the file. Lines are
// taken apart again from the bytes when a lookup needs them.
//
// The index is made as reads need it: a lookup goes through the section
// headers only as far as the section it wants, and takes apart the lines of
// that section alone, so that a read of one key near the top of a large file
// does not pay for the rest. What a lookup finds is what it would find in an
// index of the whole file. Lookups change the index under them: a document
// is read from one thread at a time.
//
// A document is made from bytes read whole, or from an open file that it
// reads itself, a block at a time from the start, only as far as its
// lookups go. The bound on the index (below) holds for what has been read:
// bytes read whole are looked at whole at once, and a file read in blocks
// block by block, so that a file too dense for an index is refused from the
// point that the reading reaches it on, and a lookup that ends before that
// point finds what it would have found in the whole file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/unique_fd.h"

namespace base {

class IniDocument {
 public:
  // However dense the file, its index may take no more than its own size
  // and this much: a file that would need more is refused, as one too large.
  static constexpr size_t kIndexSlack = 4u << 20;
  // A file read in blocks reads this much first, as stdio would, and twice
  // as much each time after, up to the largest block.
  static constexpr size_t kFirstBlock = 4096;
  static constexpr size_t kLargestBlock = 1 << 20;

  // Held by pointer: the index points into the bytes.
  static Result<std::unique_ptr<IniDocument>> parse(std::string bytes);
  // The file open at fd, of the size fstat gave (within the bound of
  // outside input): no more than that is read, however it grows. Tests
  // read in smaller blocks, to cut the lines at every place.
  static Result<std::unique_ptr<IniDocument>> read_from(UniqueFd fd, uint64_t size, size_t first_block = kFirstBlock);
  static std::unique_ptr<IniDocument> empty();
  IniDocument(const IniDocument &) = delete;
  IniDocument &operator=(const IniDocument &) = delete;

  // The bytes read so far: all of them once complete.
  std::string_view bytes() const { return {data_, size_}; }
  // Every byte read and within the bound; the file is closed then.
  bool complete() const { return at_end_ && !refusal_; }
  // Why the document was refused, once the reading has come to a point that
  // breaks the bound or a read failed. A refused document reads no more
  // and its lookups find nothing.
  const std::optional<std::string> &refusal() const { return refusal_; }
  // Reads and looks at the rest: true when the whole file is within the bound.
  bool read_all() const;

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

  // The bytes whose lines are whole: up to the last line break read, or all
  // of them at the end of the file.
  std::string_view lines() const { return {data_, whole_lines_}; }
  // Reads the next block; false at the end of the file or once refused.
  bool read_more() const;
  // Looks at the lines read since the last look, for the bound.
  void check_bound() const;
  void refuse(std::string why) const;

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
  void grow_section_slots(size_t sections) const;
  void grow_key_slots() const;

  // The bytes: read whole, or into a buffer of the file's size as read.
  std::string whole_;
  std::unique_ptr<char[]> buffer_;
  const char *data_ = nullptr;
  mutable size_t size_ = 0;
  size_t file_size_ = 0;
  mutable UniqueFd file_;
  mutable size_t block_ = kFirstBlock;
  mutable size_t whole_lines_ = 0;
  mutable bool at_end_ = true;
  mutable std::optional<std::string> refusal_;

  // The bound, over the lines looked at so far: first a cheap tally of
  // every byte, which overcounts; once that says too much, the lines
  // themselves, counted from where the counting got to.
  size_t limit_ = 0;
  mutable size_t looked_at_ = 0;
  mutable size_t breaks_ = 0;
  mutable size_t brackets_ = 0;
  mutable bool counting_lines_ = false;
  mutable size_t counted_to_ = 0;
  mutable size_t section_lines_ = 0;
  mutable size_t key_lines_ = 0;

  // Made as lookups need it (see above).
  mutable std::vector<Section> sections_;
  mutable std::vector<uint32_t> keys_;  // where each read key's line starts
  mutable Slots section_slots_;
  mutable Slots key_slots_;
  // Where the search for section headers goes on from.
  mutable size_t headers_from_ = 0;
};

}  // namespace base
