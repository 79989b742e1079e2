#include "base/ini_document.h"

#include <bit>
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

}  // namespace

std::unique_ptr<IniDocument> IniDocument::empty() { return std::unique_ptr<IniDocument>(new IniDocument()); }

Result<std::unique_ptr<IniDocument>> IniDocument::parse(std::string bytes) {
  std::string_view all = bytes;
  const size_t limit = all.size() + kIndexSlack;
  auto index_bytes = [](size_t section_lines, size_t key_lines) {
    return sizeof(Section) * section_lines +
           sizeof(uint32_t) * (key_lines + slots_for(section_lines) + slots_for(key_lines));
  };
  // An index of every line would take no more than this, as no more lines
  // than that can be sections or keys; only where that is too much are the
  // lines taken apart and counted, and a file whose index would outgrow
  // the limit refused before anything is spent on it.
  Tally t = tally(all);
  size_t section_lines = std::min(t.brackets, t.breaks + 1), key_lines = t.breaks + 1;
  if (index_bytes(section_lines, key_lines) > limit) {
    section_lines = key_lines = 0;
    for (size_t pos = 0; pos < all.size();) {
      IniLine line = line_at(all, pos);
      if (line.kind == LineKind::Section)
        ++section_lines;
      else if (line.kind == LineKind::Key)
        ++key_lines;
      pos += line.text.size() + line.break_length;
    }
    if (index_bytes(section_lines, key_lines) > limit) return Error{"too many lines for a settings file"};
  }

  std::unique_ptr<IniDocument> doc(new IniDocument());
  // No more sections than section lines: this table never fills, and
  // the list of them is never copied to grow.
  doc->section_slots_.assign(slots_for(section_lines), 0);
  doc->sections_.reserve(section_lines);
  doc->bytes_ = std::move(bytes);
  return doc;
}

std::string_view IniDocument::section_name(uint32_t s) const { return line_at(bytes_, sections_[s].header).name; }

std::string_view IniDocument::key_name(uint32_t k) const { return line_at(bytes_, keys_[k]).name; }

bool IniDocument::next_section() const {
  std::string_view all = bytes_;
  while (headers_from_ < all.size()) {
    // A header's line starts with a '[', after blanks at most.
    const void *hit = std::memchr(all.data() + headers_from_, '[', all.size() - headers_from_);
    if (!hit) {
      headers_from_ = all.size();
      break;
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
  return false;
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
  std::string_view all = bytes_;
  IniLine header = line_at(all, sections_[s].header);
  // Up to the next header, of a section met before or not.
  for (size_t pos = sections_[s].header + header.text.size() + header.break_length; pos < all.size();) {
    IniLine line = line_at(all, pos);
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

bool IniDocument::add_section(uint32_t begin) const {
  std::string_view name = line_at(bytes_, begin).name;
  size_t mask = section_slots_.size() - 1;
  size_t i = name_hash(0, name) & mask;
  for (; section_slots_[i] != 0; i = (i + 1) & mask)
    if (ansi::equal_nocase(section_name(section_slots_[i] - 1), name)) return false;
  sections_.push_back({begin});
  section_slots_[i] = static_cast<uint32_t>(sections_.size());
  return true;
}

void IniDocument::grow_key_slots() const {
  key_slots_.assign(slots_for(keys_.size() + 1), 0);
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
  std::string_view name = line_at(bytes_, begin).name;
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

bool IniDocument::has_section(std::string_view section) const { return section_of(trim_blanks(section)).has_value(); }

std::optional<std::string_view> IniDocument::find_value(std::string_view section, std::string_view key) const {
  auto s = section_of(trim_blanks(section));
  if (!s) return std::nullopt;
  auto k = key_of(*s, trim_blanks(key));
  if (!k) return std::nullopt;
  return line_at(bytes_, keys_[*k]).value;
}

std::vector<std::string_view> IniDocument::key_names(std::string_view section) const {
  std::vector<std::string_view> names;
  auto s = section_of(trim_blanks(section));
  if (!s) return names;
  read_keys(*s);
  const Section &found = sections_[*s];
  names.reserve(found.key_count);
  for (uint32_t k = found.first_key; k - found.first_key < found.key_count; ++k) names.push_back(key_name(k));
  return names;
}

std::vector<std::string_view> IniDocument::section_names() const {
  while (next_section()) {
  }
  std::vector<std::string_view> names;
  names.reserve(sections_.size());
  for (uint32_t s = 0; s < sections_.size(); ++s) names.push_back(section_name(s));
  return names;
}

}  // namespace base
