#include "base/ini_document.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "base/ansi_case.h"
#include "base/ini_line.h"
#include "base/ini_text.h"

namespace base {

namespace {

uint64_t name_hash(uint64_t seed, std::string_view name) {
  uint64_t h = 1469598103934665603ull ^ seed;
  for (char c : name) {
    h ^= ansi::to_upper(static_cast<uint8_t>(c));
    h *= 1099511628211ull;
  }
  return h;
}

// Tables start with room for this many names.
constexpr size_t kFewNames = 8;

// Room for n entries at most two thirds full.
size_t slots_for(size_t n) { return std::bit_ceil(n + n / 2 + 1); }

// What a look at every byte tells of the lines, cheaply: each line but the
// last ends with a break, and a section header holds a '['.
struct Tally {
  size_t breaks = 0;
  size_t brackets = 0;
};

Tally tally(std::string_view bytes) {
  // Sixteen bytes at a time, which the compiler turns into vector
  // compares; a lane's count is one byte, emptied before it can wrap.
  using Lanes = uint8_t __attribute__((vector_size(16)));
  Tally t;
  size_t i = 0;
  while (bytes.size() - i >= sizeof(Lanes)) {
    Lanes breaks{}, brackets{};
    for (int n = 0; n < 255 && bytes.size() - i >= sizeof(Lanes); ++n, i += sizeof(Lanes)) {
      Lanes v;
      std::memcpy(&v, bytes.data() + i, sizeof v);
      // A compare gives all ones, minus one, where it holds.
      breaks -= reinterpret_cast<Lanes>((v == '\n') | (v == '\r'));
      brackets -= reinterpret_cast<Lanes>(v == '[');
    }
    for (size_t lane = 0; lane < sizeof(Lanes); ++lane) {
      t.breaks += breaks[lane];
      t.brackets += brackets[lane];
    }
  }
  for (; i < bytes.size(); ++i) {
    t.breaks += bytes[i] == '\n' || bytes[i] == '\r';
    t.brackets += bytes[i] == '[';
  }
  return t;
}

// The bytes an index of this many section and key lines takes: a section's
// entry is three 32-bit numbers, a key's one, and each has its slot.
size_t index_bytes(size_t section_lines, size_t key_lines) {
  return 3 * sizeof(uint32_t) * section_lines +
         sizeof(uint32_t) * (key_lines + slots_for(section_lines) + slots_for(key_lines));
}

}  // namespace

std::unique_ptr<IniDocument> IniDocument::empty() {
  std::unique_ptr<IniDocument> doc(new IniDocument());
  doc->data_ = doc->whole_.data();
  return doc;
}

Result<std::unique_ptr<IniDocument>> IniDocument::parse(std::string bytes) {
  std::unique_ptr<IniDocument> doc(new IniDocument());
  doc->whole_ = std::move(bytes);
  doc->data_ = doc->whole_.data();
  doc->size_ = doc->file_size_ = doc->whole_lines_ = doc->whole_.size();
  doc->limit_ = doc->size_ + kIndexSlack;
  doc->check_bound();
  if (doc->refusal_) return Error{*doc->refusal_};
  return doc;
}

Result<std::unique_ptr<IniDocument>> IniDocument::read_from(UniqueFd fd, uint64_t size, size_t first_block) {
  if (size > UINT32_MAX) return Error{"too large for a settings file"};
  std::unique_ptr<IniDocument> doc(new IniDocument());
  doc->block_ = std::clamp<size_t>(first_block, 1, kLargestBlock);
  doc->file_size_ = static_cast<size_t>(size);
  doc->limit_ = doc->file_size_ + kIndexSlack;
  // Never grown, so that what a lookup handed out stays where it is.
  doc->buffer_ = std::make_unique_for_overwrite<char[]>(doc->file_size_ + 1);
  doc->data_ = doc->buffer_.get();
  doc->at_end_ = size == 0;
  if (!doc->at_end_) doc->file_ = std::move(fd);
  // The first block at once: a small file is whole from the start, and one
  // that cannot be read says so here.
  doc->read_more();
  if (doc->refusal_) return Error{*doc->refusal_};
  return doc;
}

void IniDocument::refuse(std::string why) const {
  refusal_ = std::move(why);
  file_.reset();
}

bool IniDocument::read_more() const {
  if (at_end_ || refusal_) return false;
  const size_t want = std::min(block_, file_size_ - size_);
  ssize_t n;
  do {
    n = ::read(file_.get(), buffer_.get() + size_, want);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    refuse(std::string("cannot read the file: ") + std::strerror(errno));
    return false;
  }
  size_ += static_cast<size_t>(n);
  // A file that has shrunk since it was opened ends where its reading does.
  if (n == 0 || size_ == file_size_) {
    at_end_ = true;
    file_.reset();
    whole_lines_ = size_;
  } else {
    if (static_cast<size_t>(n) == want) block_ = std::min(block_ * 2, kLargestBlock);
    // A CR at the very end may have its LF in the next block.
    size_t end = size_ - (data_[size_ - 1] == '\r' ? 1 : 0);
    while (end > whole_lines_ && data_[end - 1] != '\n' && data_[end - 1] != '\r') --end;
    whole_lines_ = end;
  }
  check_bound();
  return !refusal_;
}

void IniDocument::check_bound() const {
  std::string_view all = lines();
  // No more lines than bytes and one: while even that many would be
  // within the bound, the bytes need no look; the tally starts later.
  if (!counting_lines_ && looked_at_ == 0 && index_bytes(all.size() + 1, all.size() + 1) <= limit_) return;
  Tally t = tally(all.substr(looked_at_));
  looked_at_ = all.size();
  breaks_ += t.breaks;
  brackets_ += t.brackets;
  // An index of every line would take no more than this, as no more lines
  // than that can be sections or keys; only where that is too much are the
  // lines taken apart and counted, and a file whose index would outgrow
  // the limit refused before anything is spent on it.
  size_t section_lines = std::min(brackets_, breaks_ + 1), key_lines = breaks_ + 1;
  if (!counting_lines_ && index_bytes(section_lines, key_lines) > limit_) counting_lines_ = true;
  if (counting_lines_) {
    size_t pos = counted_to_;
    while (pos < all.size()) {
      IniLine line = line_at(all, pos);
      if (line.kind == LineKind::Section)
        ++section_lines_;
      else if (line.kind == LineKind::Key)
        ++key_lines_;
      pos += line.text.size() + line.break_length;
    }
    counted_to_ = pos;
    section_lines = section_lines_;
    if (index_bytes(section_lines_, key_lines_) > limit_) return refuse("too many lines for a settings file");
  }
  // Room for every section the lines so far can hold, so that the table
  // never fills; and, while the file is read in part, for as many more in
  // the rest as it is long, within what the bound allows an index, so
  // that the table is seldom made again.
  size_t expected = section_lines;
  if (!at_end_ && !all.empty())
    expected = std::max(expected, std::min(section_lines * (file_size_ / all.size()), limit_ / 24));
  grow_section_slots(expected);
}

bool IniDocument::read_all() const {
  while (read_more()) {
  }
  return !refusal_;
}

std::string_view IniDocument::section_name(uint32_t s) const { return line_at(lines(), sections_[s].header).name; }

std::string_view IniDocument::key_name(uint32_t k) const { return line_at(lines(), keys_[k]).name; }

bool IniDocument::next_section() const {
  for (;;) {
    std::string_view all = lines();
    if (headers_from_ >= all.size()) {
      if (!read_more()) return false;
      continue;
    }
    // A header's line starts with a '[', after blanks at most.
    const void *hit = std::memchr(all.data() + headers_from_, '[', all.size() - headers_from_);
    if (!hit) {
      headers_from_ = all.size();
      continue;
    }
    size_t at = static_cast<size_t>(static_cast<const char *>(hit) - all.data());
    size_t start = at;
    while (start > 0 && is_blank(all[start - 1])) --start;
    if (start > 0 && all[start - 1] != '\n' && all[start - 1] != '\r') {
      headers_from_ = at + 1;
      continue;
    }
    IniLine line = line_at(all, start);
    headers_from_ = start + line.text.size() + line.break_length;
    // A section met again adds nothing: its keys are never read.
    if (line.kind == LineKind::Section && add_section(static_cast<uint32_t>(start))) return true;
  }
}

std::optional<uint32_t> IniDocument::section_of(std::string_view name) const {
  if (!sections_.empty()) {
    size_t mask = section_slots_.size() - 1;
    for (size_t i = name_hash(0, name) & mask;; i = (i + 1) & mask) {
      uint32_t slot = section_slots_[i];
      if (slot == 0) break;
      if (ansi::equal_nocase(section_name(slot - 1), name)) return slot - 1;
    }
  }
  // Not among the sections met so far: further on, if anywhere.
  while (next_section()) {
    auto s = static_cast<uint32_t>(sections_.size() - 1);
    if (ansi::equal_nocase(section_name(s), name)) return s;
  }
  return std::nullopt;
}

void IniDocument::read_keys(uint32_t s) const {
  if (sections_[s].key_count != kKeysUnread) return;
  sections_[s].first_key = static_cast<uint32_t>(keys_.size());
  sections_[s].key_count = 0;
  IniLine header = line_at(lines(), sections_[s].header);
  // Up to the next header, of a section met before or not.
  for (size_t pos = sections_[s].header + header.text.size() + header.break_length;;) {
    if (pos >= whole_lines_) {
      if (!read_more()) break;
      continue;
    }
    IniLine line = line_at(lines(), pos);
    if (line.kind == LineKind::Section) break;
    if (line.kind == LineKind::Key) add_key(s, static_cast<uint32_t>(pos));
    pos += line.text.size() + line.break_length;
  }
}

std::optional<uint32_t> IniDocument::key_of(uint32_t section, std::string_view name) const {
  read_keys(section);
  const Section &s = sections_[section];
  if (s.key_count == 0) return std::nullopt;
  size_t mask = key_slots_.size() - 1;
  for (size_t i = name_hash(section + 1, name) & mask;; i = (i + 1) & mask) {
    uint32_t slot = key_slots_[i];
    if (slot == 0) return std::nullopt;
    uint32_t k = slot - 1;
    if (k - s.first_key < s.key_count && ansi::equal_nocase(key_name(k), name)) return k;
  }
}

void IniDocument::grow_section_slots(size_t sections) const {
  if (section_slots_.size() >= slots_for(sections)) return;
  // A few at first, so that a small file's table is made once.
  sections = std::max(sections, kFewNames);
  sections_.reserve(sections);
  section_slots_.assign(slots_for(sections), 0);
  size_t mask = section_slots_.size() - 1;
  for (uint32_t s = 0; s < sections_.size(); ++s) {
    size_t i = name_hash(0, section_name(s)) & mask;
    while (section_slots_[i] != 0) i = (i + 1) & mask;
    section_slots_[i] = s + 1;
  }
}

bool IniDocument::add_section(uint32_t begin) const {
  // Never short of room, as the lines read were counted; but a full table
  // would never end a search.
  grow_section_slots(sections_.size() + 1);
  std::string_view name = line_at(lines(), begin).name;
  size_t mask = section_slots_.size() - 1;
  size_t i = name_hash(0, name) & mask;
  for (; section_slots_[i] != 0; i = (i + 1) & mask)
    if (ansi::equal_nocase(section_name(section_slots_[i] - 1), name)) return false;
  sections_.push_back({begin});
  section_slots_[i] = static_cast<uint32_t>(sections_.size());
  return true;
}

void IniDocument::grow_key_slots() const {
  if (keys_.capacity() < kFewNames) keys_.reserve(kFewNames);
  key_slots_.assign(slots_for(std::max(keys_.size() + 1, kFewNames)), 0);
  size_t mask = key_slots_.size() - 1;
  for (uint32_t s = 0; s < sections_.size(); ++s) {
    if (sections_[s].key_count == kKeysUnread) continue;
    for (uint32_t k = sections_[s].first_key; k - sections_[s].first_key < sections_[s].key_count; ++k) {
      size_t i = name_hash(s + 1, key_name(k)) & mask;
      while (key_slots_[i] != 0) i = (i + 1) & mask;
      key_slots_[i] = k + 1;
    }
  }
}

void IniDocument::add_key(uint32_t section, uint32_t begin) const {
  if (key_slots_.size() < slots_for(keys_.size() + 1)) grow_key_slots();
  Section &s = sections_[section];
  std::string_view name = line_at(lines(), begin).name;
  size_t mask = key_slots_.size() - 1;
  size_t i = name_hash(section + 1, name) & mask;
  for (; key_slots_[i] != 0; i = (i + 1) & mask) {
    uint32_t k = key_slots_[i] - 1;
    if (k - s.first_key < s.key_count && ansi::equal_nocase(key_name(k), name)) return;
  }
  keys_.push_back(begin);
  ++s.key_count;
  key_slots_[i] = static_cast<uint32_t>(keys_.size());
}

bool IniDocument::has_section(std::string_view section) const {
  return section_of(trim_blanks(section)).has_value() && !refusal_;
}

std::optional<std::string_view> IniDocument::find_value(std::string_view section, std::string_view key) const {
  auto s = section_of(trim_blanks(section));
  if (!s) return std::nullopt;
  auto k = key_of(*s, trim_blanks(key));
  if (!k || refusal_) return std::nullopt;
  return line_at(lines(), keys_[*k]).value;
}

std::vector<std::string_view> IniDocument::key_names(std::string_view section) const {
  std::vector<std::string_view> names;
  auto s = section_of(trim_blanks(section));
  if (!s) return names;
  read_keys(*s);
  if (refusal_) return names;
  const Section &found = sections_[*s];
  names.reserve(found.key_count);
  for (uint32_t k = found.first_key; k - found.first_key < found.key_count; ++k) names.push_back(key_name(k));
  return names;
}

std::vector<std::string_view> IniDocument::section_names() const {
  while (next_section()) {
  }
  std::vector<std::string_view> names;
  if (refusal_) return names;
  names.reserve(sections_.size());
  for (uint32_t s = 0; s < sections_.size(); ++s) names.push_back(section_name(s));
  return names;
}

}  // namespace base
