/*
 * Divides text into lines and converts between character positions and pixels on them. The text is
 * not kept: reflow stores only offsets into it, so the queries must be given the same text, and a
 * change of text, widths or wrap width needs a new reflow. Positions are found by adding up
 * advances from the line's left end, because a tab's width depends on where it stands.
 */
#include "controls/edit_layout.h"

#include <algorithm>
#include <cstdlib>

#include "win16.h"

namespace win16 {

CharWidths measure_char_widths(HDC hdc) {
  CharWidths w;
  // Without a device context every character counts as 8 pixels, and the tab spacing keeps its
  // default.
  if (!hdc) {
    w.width.fill(8);
    return w;
  }
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    w.width[static_cast<size_t>(c)] = LOWORD(GetTextExtent(hdc, &ch, 1));
  }
  TEXTMETRIC tm{};
  int ave = GetTextMetrics(hdc, &tm) && tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
  // Eight average characters: the tab spacing of TabbedTextOut's default.
  w.tab = 8 * ave;
  return w;
}

int EditLayout::advance(char c, int x) const {
  // With stops 64 apart, a tab at 70 advances 58 to reach 128; one standing on a stop at 64
  // advances a full 64.
  if (!mask_ && c == '\t') return widths_.tab > 0 ? (x / widths_.tab + 1) * widths_.tab - x : 0;
  return widths_.width[static_cast<unsigned char>(mask_ ? mask_ : c)];
}

void EditLayout::reflow(std::string_view text, bool multiline, int wrap_width) {
  lines_.clear();
  if (!multiline) {
    lines_.push_back({0, text.size(), text.size()});
    return;
  }
  size_t begin = 0;
  for (;;) {
    size_t brk = text.find("\r\n", begin);
    // Text ending in a break still gets its last, empty line: "ab\r\n" gives lines starting at 0
    // and 4. So there is at least one line.
    if (brk == std::string_view::npos) {
      wrap_paragraph(text, begin, text.size(), text.size(), wrap_width);
      return;
    }
    wrap_paragraph(text, begin, brk, brk + 2, wrap_width);
    begin = brk + 2;
  }
}

void EditLayout::wrap_paragraph(std::string_view text, size_t begin, size_t end, size_t next, int width) {
  size_t start = begin;
  for (;;) {
    if (width <= 0) {
      lines_.push_back({start, end - start, next});
      return;
    }
    int x = 0;
    size_t i = start;
    size_t after_space = std::string_view::npos;
    for (; i < end; ++i) {
      int w = advance(text[i], x);
      // The first character is taken even when wider than the line; otherwise start would never
      // advance and the loop would not end.
      if (x + w > width && i > start) break;
      x += w;
      if (text[i] == ' ') after_space = i + 1;
    }
    if (i >= end) {
      lines_.push_back({start, end - start, next});
      return;
    }
    // Break after the last blank that fits; a word wider than the line is cut.
    size_t brk = after_space != std::string_view::npos && after_space > start ? after_space : i;
    // With 8-pixel characters and width 40, "abc defg" overflows at 'e' and breaks after the
    // blank: lines "abc " and "defg".
    lines_.push_back({start, brk - start, brk});
    start = brk;
  }
}

size_t EditLayout::line_of(size_t pos) const {
  auto it = std::upper_bound(lines_.begin(), lines_.end(), pos,
                             [](size_t p, const EditLine &line) { return p < line.start; });
  if (it == lines_.begin()) return 0;
  return static_cast<size_t>(it - lines_.begin()) - 1;
}

int EditLayout::x_of(std::string_view text, size_t line, size_t pos) const {
  if (line >= lines_.size()) return 0;
  const EditLine &l = lines_[line];
  // A position inside the line break measures as the line's end.
  size_t stop = std::min(pos, l.start + l.length);
  int x = 0;
  for (size_t i = l.start; i < stop && i < text.size(); ++i) x += advance(text[i], x);
  return x;
}

size_t EditLayout::pos_at(std::string_view text, size_t line, int x) const {
  if (line >= lines_.size()) return text.size();
  const EditLine &l = lines_[line];
  int at = 0;
  for (size_t i = l.start; i < l.start + l.length && i < text.size(); ++i) {
    int w = advance(text[i], at);
    // Past the middle of a character the caret goes after it.
    if (x < at + (w + 1) / 2) return i;
    at += w;
  }
  return l.start + l.length;
}

int EditLayout::widest(std::string_view text) const {
  int widest = 0;
  for (size_t line = 0; line < lines_.size(); ++line)
    widest = std::max(widest, x_of(text, line, lines_[line].start + lines_[line].length));
  return widest;
}

}  // namespace win16
