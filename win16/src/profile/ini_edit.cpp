#include "profile/ini_edit.h"

#include <vector>

#include "profile/ini_text.h"
#include "strings/ansi_case.h"

namespace win16::profile {

namespace {

constexpr std::string_view kBreak = "\r\n";

bool has_any(std::string_view s, std::string_view chars) { return s.find_first_of(chars) != std::string_view::npos; }

size_t end_of(const IniLine &line) { return size_t{line.begin} + line.length + line.break_length; }

// The bytes without the given lines, which are in file order.
std::string without_lines(const IniDocument &doc, const std::vector<uint32_t> &drop) {
  const std::string &bytes = doc.bytes();
  std::string out;
  out.reserve(bytes.size());
  size_t kept_from = 0;
  for (uint32_t i : drop) {
    const IniLine &line = doc.lines()[i];
    out.append(bytes, kept_from, line.begin - kept_from);
    kept_from = end_of(line);
  }
  out.append(bytes, kept_from);
  return out;
}

}  // namespace

bool valid_section_name(std::string_view section) {
  return !trim_blanks(section).empty() && !has_any(section, "[]=\r\n");
}

bool valid_key_name(std::string_view key) {
  std::string_view k = trim_blanks(key);
  // A leading ';' would turn the line into a comment.
  return !k.empty() && k.front() != ';' && !has_any(k, "[]=\r\n");
}

bool valid_value(std::string_view value) { return !has_any(value, "\r\n"); }

std::optional<std::string> with_value(const IniDocument &doc, std::string_view section, std::string_view key,
                                      std::string_view value) {
  const std::string &bytes = doc.bytes();
  section = trim_blanks(section);
  key = trim_blanks(key);

  if (const IniLine *line = doc.find_key(section, key)) {
    // The key keeps the spelling that the file gave it.
    std::string replacement = std::string(doc.name(*line)) + "=" + std::string(value) + std::string(kBreak);
    if (std::string_view(bytes).substr(line->begin, end_of(*line) - line->begin) == replacement) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() + replacement.size());
    out.append(bytes, 0, line->begin);
    out += replacement;
    out.append(bytes, end_of(*line));
    return out;
  }

  std::string entry = std::string(key) + "=" + std::string(value) + std::string(kBreak);
  if (const IniSection *s = doc.find_section(section)) {
    // Blank lines at the end of a section part it from the next one; the
    // new key goes before them.
    uint32_t last = s->header;
    for (uint32_t i = s->header + 1; i < s->end; ++i)
      if (doc.lines()[i].kind != LineKind::Blank) last = i;
    const IniLine &after = doc.lines()[last];
    std::string out;
    out.reserve(bytes.size() + entry.size() + 2);
    out.append(bytes, 0, end_of(after));
    if (after.break_length == 0) out += kBreak;
    out += entry;
    out.append(bytes, end_of(after));
    return out;
  }

  std::string out = bytes;
  if (!doc.lines().empty()) {
    const IniLine &last = doc.lines().back();
    if (last.break_length == 0) out += kBreak;
    // A blank line parts the new section from what is above it.
    if (last.kind != LineKind::Blank) out += kBreak;
  }
  out += "[";
  out += section;
  out += "]";
  out += kBreak;
  out += entry;
  return out;
}

std::optional<std::string> without_key(const IniDocument &doc, std::string_view section, std::string_view key) {
  const IniSection *s = doc.find_section(section);
  if (!s) return std::nullopt;
  key = trim_blanks(key);
  std::vector<uint32_t> drop;
  for (uint32_t i = s->header + 1; i < s->end; ++i) {
    const IniLine &line = doc.lines()[i];
    if (line.kind == LineKind::Key && ansi::equal_nocase(doc.name(line), key)) drop.push_back(i);
  }
  if (drop.empty()) return std::nullopt;
  return without_lines(doc, drop);
}

std::optional<std::string> without_section(const IniDocument &doc, std::string_view section) {
  section = trim_blanks(section);
  std::vector<uint32_t> drop;
  for (const IniSection &s : doc.sections())
    if (ansi::equal_nocase(doc.section_name(s), section))
      for (uint32_t i = s.header; i < s.end; ++i) drop.push_back(i);
  if (drop.empty()) return std::nullopt;
  return without_lines(doc, drop);
}

}  // namespace win16::profile
