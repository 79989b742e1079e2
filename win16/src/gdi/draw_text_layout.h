// How DrawText breaks a text into lines: at line breaks, at spaces when
// words must wrap, and with '&' prefixes turned into underlined characters.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "win16/types.h"

namespace win16 {

struct LaidOutLine {
  std::string text;                // as drawn: prefixes removed
  std::vector<size_t> underlined;  // characters of `text` with a mnemonic underline
};

using MeasureText = std::function<int(std::string_view)>;

// `width`: the rectangle's width, for DT_WORDBREAK.
std::vector<LaidOutLine> lay_out_text(std::string_view text, UINT format, int width, const MeasureText &measure);

}  // namespace win16
