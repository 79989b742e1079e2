#include "gdi/draw_text_layout.h"

#include "win16/gdi.h"

namespace win16 {

namespace {

// "&x" underlines x, "&&" is one '&', and a lone '&' at the end is dropped.
LaidOutLine strip_prefixes(std::string_view text, bool prefixes) {
  LaidOutLine line;
  if (!prefixes) {
    line.text = text;
    return line;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      line.text += text[i];
      continue;
    }
    if (++i == text.size()) break;
    if (text[i] != '&') line.underlined.push_back(line.text.size());
    line.text += text[i];
  }
  return line;
}

std::vector<std::string_view> split_paragraphs(std::string_view text, bool single_line) {
  std::vector<std::string_view> out;
  if (single_line) {
    out.push_back(text);
    return out;
  }
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    out.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  out.push_back(text.substr(start));
  return out;
}

LaidOutLine slice(const LaidOutLine &from, size_t begin, size_t end) {
  LaidOutLine part;
  part.text = from.text.substr(begin, end - begin);
  for (size_t u : from.underlined)
    if (u >= begin && u < end) part.underlined.push_back(u - begin);
  return part;
}

// Greedy filling: as many words as fit; a word wider than the line keeps a
// line of its own. Spaces at a break belong to neither line.
void wrap(const LaidOutLine &para, int width, const MeasureText &measure, std::vector<LaidOutLine> &out) {
  const std::string_view s = para.text;
  const size_t n = s.size();
  size_t start = 0;
  while (true) {
    size_t end = start;  // just past the last word on the line
    while (end < n) {
      size_t word = end;
      while (word < n && s[word] == ' ') ++word;
      if (word == n) break;
      size_t word_end = s.find(' ', word);
      if (word_end == std::string_view::npos) word_end = n;
      if (end > start && measure(s.substr(start, word_end - start)) > width) break;
      end = word_end;
    }
    out.push_back(slice(para, start, end));
    while (end < n && s[end] == ' ') ++end;
    if (end >= n) return;
    start = end;
  }
}

}  // namespace

std::vector<LaidOutLine> lay_out_text(std::string_view text, UINT format, int width, const MeasureText &measure) {
  std::vector<LaidOutLine> lines;
  bool single_line = (format & DT_SINGLELINE) != 0;
  bool prefixes = (format & DT_NOPREFIX) == 0;
  for (std::string_view para : split_paragraphs(text, single_line)) {
    LaidOutLine stripped = strip_prefixes(para, prefixes);
    if (single_line || (format & DT_WORDBREAK) == 0)
      lines.push_back(std::move(stripped));
    else
      wrap(stripped, width, measure, lines);
  }
  return lines;
}

}  // namespace win16
