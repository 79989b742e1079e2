#include "module_definition.h"

#include <cctype>
#include <memory>
#include <set>
#include <vector>

#include "token.h"

namespace rc {

namespace {

struct Word {
  std::string text;
  bool quoted = false;
};

// Statements that take the rest of their line, or the lines that follow
// them, and mean nothing for a module built for this system.
constexpr std::string_view kIgnoredStatements[] = {"EXETYPE",  "STUB",      "CODE",     "DATA",
                                                   "HEAPSIZE", "STACKSIZE", "SEGMENTS", "PROTMODE",
                                                   "REALMODE", "APPLOADER", "OLD",      "IMPORTS"};

std::vector<Word> split_line(const std::string &line, const Location &where) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == ';') {
      break;
    } else if (c == '\'' || c == '"') {
      size_t end = line.find(c, i + 1);
      if (end == std::string::npos) fail_at(where, "unterminated quoted text");
      words.push_back({line.substr(i + 1, end - i - 1), true});
      i = end + 1;
    } else if (c == '@' || c == '=') {
      words.push_back({std::string(1, c), false});
      ++i;
    } else {
      size_t start = i;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != ';' &&
             line[i] != '@' && line[i] != '=')
        ++i;
      words.push_back({line.substr(start, i - start), false});
    }
  }
  return words;
}

bool is_statement(const Word &w) {
  if (w.quoted) return false;
  if (equals_ignoring_case(w.text, "NAME") || equals_ignoring_case(w.text, "LIBRARY") ||
      equals_ignoring_case(w.text, "DESCRIPTION") || equals_ignoring_case(w.text, "EXPORTS"))
    return true;
  for (auto s : kIgnoredStatements) {
    if (equals_ignoring_case(w.text, s)) return true;
  }
  return false;
}

uint16_t parse_ordinal(const std::vector<Word> &words, size_t at, const Location &where, const std::string &name) {
  if (at >= words.size() || words[at].quoted || words[at].text.empty() ||
      words[at].text.find_first_not_of("0123456789") != std::string::npos)
    fail_at(where, "export " + name + " needs an ordinal number after '@'");
  unsigned long v = std::stoul(words[at].text.substr(0, 6));
  if (v == 0 || v > 65535 || words[at].text.size() > 5)
    fail_at(where, "export " + name + " has ordinal " + words[at].text + ", out of range");
  return static_cast<uint16_t>(v);
}

}  // namespace

ModuleDefinition parse_module_definition(const std::string &text, const std::string &path) {
  ModuleDefinition def;
  auto file = std::make_shared<const std::string>(path);
  enum class Section { None, Exports, Ignored } section = Section::None;
  std::set<std::string> names;
  std::set<uint16_t> ordinals;
  size_t pos = 0;
  for (int line_number = 1; pos <= text.size(); ++line_number) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    Location where{file, line_number};
    auto words = split_line(line, where);
    if (words.empty()) continue;

    if (is_statement(words[0])) {
      std::string keyword = upper_case(words[0].text);
      section = Section::None;
      if (keyword == "NAME" || keyword == "LIBRARY") {
        if (words.size() > 1) def.name = words[1].text;
      } else if (keyword == "DESCRIPTION") {
        if (words.size() < 2 || !words[1].quoted) fail_at(where, "DESCRIPTION needs its text in quotes");
        def.description = words[1].text;
      } else if (keyword == "EXPORTS") {
        section = Section::Exports;
        words.erase(words.begin());
        if (words.empty()) continue;
      } else {
        section = Section::Ignored;
        continue;
      }
      if (section != Section::Exports) continue;
    }

    if (section == Section::Ignored) continue;
    if (section != Section::Exports) fail_at(where, "unknown statement " + words[0].text);

    Export e;
    e.name = words[0].text;
    size_t at = 1;
    if (at < words.size() && words[at].text == "=") at += 2;  // the internal name is the same procedure here
    if (at < words.size() && words[at].text == "@") e.ordinal = parse_ordinal(words, at + 1, where, e.name);
    if (!names.insert(upper_case(e.name)).second) fail_at(where, e.name + " is exported twice");
    if (e.ordinal && !ordinals.insert(e.ordinal).second)
      fail_at(where, "ordinal " + std::to_string(e.ordinal) + " is used twice");
    def.exports.push_back(std::move(e));
  }
  return def;
}

}  // namespace rc
