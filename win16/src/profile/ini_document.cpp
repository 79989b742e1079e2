#include "profile/ini_document.h"

#include "profile/ini_text.h"
#include "strings/ansi_case.h"

namespace win16::profile {

namespace {

// Strips one pair of matching quotes, single or double, as Windows does when
// it hands a value out.
std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

void classify(IniLine &line, std::string_view bytes) {
  std::string_view text = bytes.substr(line.begin, line.length);
  auto offset = [&](std::string_view part) { return static_cast<uint32_t>(part.data() - bytes.data()); };
  std::string_view body = trim_blanks(text);
  if (body.empty()) {
    line.kind = LineKind::Blank;
    return;
  }
  if (body.front() == ';') {
    line.kind = LineKind::Comment;
    return;
  }
  if (body.front() == '[') {
    size_t close = body.find(']');
    if (close == std::string_view::npos) return;  // not understood: kept as Other
    std::string_view name = trim_blanks(body.substr(1, close - 1));
    line.kind = LineKind::Section;
    line.name_begin = name.empty() ? line.begin : offset(name);
    line.name_length = static_cast<uint32_t>(name.size());
    return;
  }
  size_t eq = text.find('=');
  if (eq == std::string_view::npos) return;
  std::string_view key = trim_blanks(text.substr(0, eq));
  if (key.empty()) return;
  std::string_view value = unquote(trim_blanks(text.substr(eq + 1)));
  line.kind = LineKind::Key;
  line.name_begin = offset(key);
  line.name_length = static_cast<uint32_t>(key.size());
  line.value_begin = value.empty() ? line.begin + line.length : offset(value);
  line.value_length = static_cast<uint32_t>(value.size());
}

}  // namespace

size_t IniDocument::NameHash::operator()(const NameKey &k) const {
  uint64_t h = 1469598103934665603ull ^ k.section;
  for (char c : k.name) {
    h ^= ansi::to_upper(static_cast<uint8_t>(c));
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h);
}

bool IniDocument::NameEqual::operator()(const NameKey &a, const NameKey &b) const {
  return a.section == b.section && ansi::equal_nocase(a.name, b.name);
}

std::unique_ptr<IniDocument> IniDocument::parse(std::string bytes) {
  std::unique_ptr<IniDocument> doc(new IniDocument());
  doc->bytes_ = std::move(bytes);
  std::string_view all = doc->bytes_;
  size_t pos = 0;
  while (pos < all.size()) {
    size_t stop = all.find_first_of("\r\n", pos);
    IniLine line;
    line.begin = static_cast<uint32_t>(pos);
    if (stop == std::string_view::npos) {
      line.length = static_cast<uint32_t>(all.size() - pos);
      pos = all.size();
    } else {
      line.length = static_cast<uint32_t>(stop - pos);
      line.break_length = (all[stop] == '\r' && stop + 1 < all.size() && all[stop + 1] == '\n') ? 2 : 1;
      pos = stop + line.break_length;
    }
    classify(line, all);
    doc->lines_.push_back(line);
  }
  doc->index();
  return doc;
}

void IniDocument::index() {
  for (uint32_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != LineKind::Section) continue;
    if (!sections_.empty()) sections_.back().end = i;
    sections_.push_back({i, static_cast<uint32_t>(lines_.size())});
  }
  section_index_.reserve(sections_.size());
  for (uint32_t s = 0; s < sections_.size(); ++s) {
    auto [it, first] = section_index_.emplace(NameKey{0, section_name(sections_[s])}, s);
    // Keys of a repeated section are kept in the file but never read.
    if (!first) continue;
    for (uint32_t i = sections_[s].header + 1; i < sections_[s].end; ++i)
      if (lines_[i].kind == LineKind::Key) key_index_.emplace(NameKey{s, name(lines_[i])}, i);
  }
}

const IniSection *IniDocument::find_section(std::string_view section) const {
  auto it = section_index_.find(NameKey{0, trim_blanks(section)});
  return it == section_index_.end() ? nullptr : &sections_[it->second];
}

const IniLine *IniDocument::find_key(std::string_view section, std::string_view key) const {
  const IniSection *s = find_section(section);
  if (!s) return nullptr;
  auto it = key_index_.find(NameKey{static_cast<uint32_t>(s - sections_.data()), trim_blanks(key)});
  return it == key_index_.end() ? nullptr : &lines_[it->second];
}

std::optional<std::string_view> IniDocument::find_value(std::string_view section, std::string_view key) const {
  const IniLine *line = find_key(section, key);
  if (!line) return std::nullopt;
  return value(*line);
}

std::vector<std::string_view> IniDocument::key_names(std::string_view section) const {
  std::vector<std::string_view> names;
  const IniSection *s = find_section(section);
  if (!s) return names;
  auto index = static_cast<uint32_t>(s - sections_.data());
  for (uint32_t i = s->header + 1; i < s->end; ++i) {
    if (lines_[i].kind != LineKind::Key) continue;
    // Only the first of equal keys is listed: it is the one that is read.
    auto it = key_index_.find(NameKey{index, name(lines_[i])});
    if (it != key_index_.end() && it->second == i) names.push_back(name(lines_[i]));
  }
  return names;
}

std::vector<std::string_view> IniDocument::section_names() const {
  std::vector<std::string_view> names;
  for (uint32_t s = 0; s < sections_.size(); ++s) {
    auto it = section_index_.find(NameKey{0, section_name(sections_[s])});
    if (it != section_index_.end() && it->second == s) names.push_back(section_name(sections_[s]));
  }
  return names;
}

}  // namespace win16::profile
