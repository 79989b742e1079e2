// A logical font as a program asks for it: what CreateFont is given.
#pragma once

#include <compare>
#include <string>

namespace win16 {

struct FontSpec {
  std::string face;
  int height = 0;  // below 0: character (em) height in pixels; above 0: cell height
  int width = 0;   // average character width; 0 for the face's own
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  int pitch_and_family = 0;
};

// What makes two logical fonts render alike: underline and strikeout are
// drawn over the glyphs, so they share the glyphs of the plain font.
struct FontKey {
  std::string face;  // lower case
  int height = 0;
  int weight = 400;
  bool italic = false;
  int pitch_and_family = 0;
  auto operator<=>(const FontKey &) const = default;
};

FontKey font_key(const FontSpec &spec);

}  // namespace win16
