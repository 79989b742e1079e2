// The lines of an edit control's text and where each character stands on
// them. A multi-line edit breaks lines at "\r\n" and, when it does not
// scroll sideways, wraps them at word boundaries to its width.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "win16/types.h"

namespace win16 {

// Advance widths of the 256 characters of a font, and its tab spacing.
struct CharWidths {
  std::array<int, 256> width{};
  int tab = 64;
};
CharWidths measure_char_widths(HDC hdc);

struct EditLine {
  size_t start = 0;   // first character
  size_t length = 0;  // characters shown, without the line break
  size_t next = 0;    // first character of the next line
};

class EditLayout {
 public:
  // `mask` non-zero: every character is shown (and measured) as it.
  void set_widths(const CharWidths &widths, char mask) {
    widths_ = widths;
    mask_ = mask;
  }

  // wrap_width <= 0: no wrapping.
  void reflow(std::string_view text, bool multiline, int wrap_width);

  const std::vector<EditLine> &lines() const { return lines_; }
  size_t line_count() const { return lines_.size(); }
  // The line a caret at `pos` stands on; at a wrap it begins the next line.
  size_t line_of(size_t pos) const;
  // Pixels from the line's left end to the caret at `pos`.
  int x_of(std::string_view text, size_t line, size_t pos) const;
  // The caret position on `line` nearest to x.
  size_t pos_at(std::string_view text, size_t line, int x) const;
  // The widest line, for the test whether the text fits.
  int widest(std::string_view text) const;

  // The width of one character standing at x (tabs reach the next stop).
  int advance(char c, int x) const;

 private:
  void wrap_paragraph(std::string_view text, size_t begin, size_t end, size_t next, int width);

  CharWidths widths_;
  char mask_ = 0;
  std::vector<EditLine> lines_{EditLine{}};
};

}  // namespace win16
