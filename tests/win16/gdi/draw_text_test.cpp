/*
 * Tests text layout at two levels. The first test calls lay_out_text with a made-up measure and
 * compares the lines and underline positions as one string. The others go through DrawText with a
 * real font and look at the ink, the returned height or the measured rectangle. Their fixture
 * reads the font's metrics once it is selected, and expected positions are worked out from those
 * metrics and from width_of, so no glyph size is written into the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/draw_text_layout.h"
#include "support/gdi_test.h"
#include "win16.h"

namespace {

using test::GdiTest;
using win16::Rect;

// Flattens a layout into one string so that a table row can state it. The lines "x", "" and "y"
// give "x||y", and an underline at index 5 of "Save As" gives "Save As_5".
std::string joined(const std::vector<win16::LaidOutLine> &lines) {
  std::string out;
  for (const auto &line : lines) {
    if (!out.empty()) out += "|";
    out += line.text;
    for (size_t u : line.underlined) out += "_" + std::to_string(u);
  }
  return out;
}

TEST(DrawTextLayout, LinesBreakAtBreaksAndWrapAtSpaces) {
  // One pixel a character, so widths are lengths.
  auto measure = [](std::string_view s) { return static_cast<int>(s.size()); };
  struct Case {
    const char *text;
    // DT_SINGLELINE overrules DT_WORDBREAK and even keeps a newline in the text. Ampersands mark
    // underlines unless DT_NOPREFIX is given.
    UINT format;
    // Matters only when wrapping. "one two" is 7 wide, so it stays whole at 7 and splits at 6; a
    // word longer than the width is kept in one piece, and the spaces at a wrap are dropped.
    int width;
    const char *lines;  // '|' between lines, "_n" after a line for an underline at n
  } cases[] = {
      {"one two three", DT_WORDBREAK, 7, "one two|three"},
      {"one two three", DT_WORDBREAK, 6, "one|two|three"},
      {"one two  three", DT_WORDBREAK, 8, "one two|three"},
      {"a  b", DT_WORDBREAK, 10, "a  b"},
      {"  lead", DT_WORDBREAK, 10, "  lead"},
      {"abcdefghij klm", DT_WORDBREAK, 5, "abcdefghij|klm"},
      {"first\nsecond", 0, 100, "first|second"},
      {"x\r\ny\rz", 0, 100, "x|y|z"},
      {"x\n\ny", DT_WORDBREAK, 100, "x||y"},
      {"a\nb", DT_SINGLELINE, 100, "a\nb"},
      {"one two", DT_SINGLELINE | DT_WORDBREAK, 3, "one two"},
      {"one two", 0, 3, "one two"},
      {"", 0, 10, ""},
      {"&Open", 0, 100, "Open_0"},
      {"Save &As", 0, 100, "Save As_5"},
      {"A&&B", 0, 100, "A&B"},
      {"End&", 0, 100, "End"},
      {"&Open", DT_NOPREFIX, 100, "&Open"},
      {"&Leave A &Message", DT_WORDBREAK, 9, "Leave A_0|Message_0"},
  };
  // Underline positions count within their own line, after the ampersands are removed, which is
  // why "Message" on the second line has its mark at 0.
  for (const Case &c : cases)
    EXPECT_EQ(joined(win16::lay_out_text(c.text, c.format, c.width, measure)), c.lines)
        << "\"" << c.text << "\" in " << c.width;
}

// Gives each test a context with a small font selected and a transparent background, so that only
// glyphs and underlines leave ink on the white framebuffer.
class DrawTextTest : public GdiTest {
 protected:
  void SetUp() override {
    GdiTest::SetUp();
    hdc = make_dc();
    SelectObject(hdc, CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"));
    SetBkMode(hdc, TRANSPARENT);
    TEXTMETRIC tm{};
    // Has to follow the font selection, because the metrics describe the font the context holds at
    // that moment.
    GetTextMetrics(hdc, &tm);
    height = tm.tmHeight;
    ascent = tm.tmAscent;
    ave = tm.tmAveCharWidth;
  }
  // The extent comes back packed, with the width in the low word. An ampersand would be measured
  // like any other character, so callers pass the text as it is displayed.
  int width_of(const std::string &s) { return LOWORD(GetTextExtent(hdc, s.c_str(), int(s.size()))); }
  // Hands DrawText a local rectangle, so changes to it are lost and only the returned height
  // reaches the caller. The DT_CALCRECT test calls DrawText itself for that reason.
  int draw(const std::string &s, Rect r, UINT format) {
    RECT api = r.to_api();
    return DrawText(hdc, s.c_str(), int(s.size()), &api, format);
  }
  HDC hdc = 0;
  int height = 0, ascent = 0, ave = 0;
};

TEST_F(DrawTextTest, AlignsInTheRectangle) {
  const Rect box{10, 10, 150, 60};
  const std::string text = "Setup";
  const int w = width_of(text);
  struct Case {
    const char *name;
    UINT format;
    // The box is 140 wide and 50 high. Centring adds half of what the text leaves free to the left
    // or top edge; right and bottom alignment subtract the text's size from 150 and 60.
    int x, y;  // where the text's cell should start
  } cases[] = {
      {"left top", DT_LEFT | DT_TOP, 10, 10},
      {"centre", DT_CENTER, 10 + (140 - w) / 2, 10},
      {"right", DT_RIGHT, 150 - w, 10},
      {"vertical centre", DT_CENTER | DT_VCENTER, 10 + (140 - w) / 2, 10 + (50 - height) / 2},
      {"bottom right", DT_RIGHT | DT_BOTTOM, 150 - w, 60 - height},
  };
  for (const Case &c : cases) {
    clear(test::kWhite);
    draw(text, box, c.format | DT_SINGLELINE);
    Rect cell = Rect::from_size(c.x, c.y, w, height);
    Rect ink = ink_bounds(test::kWhite);
    // The intersection equals the ink only if no ink lies outside the cell.
    EXPECT_EQ(ink.intersect(cell), ink) << c.name << ": ink outside the cell";
    // Glyphs need not fill their cells to the edge, so the ink may start one pixel late and end
    // two pixels early.
    EXPECT_LE(ink.left - cell.left, 1) << c.name;
    EXPECT_LE(cell.right - ink.right, 2) << c.name;
  }
  // Vertical placement is for single lines only.
  clear(test::kWhite);
  // Without DT_SINGLELINE the flag has no effect, and the ink still starts within the first line
  // at the top of the box.
  draw(text, box, DT_VCENTER);
  EXPECT_LT(ink_bounds(test::kWhite).top, 10 + height);
}

TEST_F(DrawTextTest, CalcRectMeasuresWithoutDrawing) {
  struct Case {
    const char *text;
    UINT format;
    int box_width;
    // The width is that of the longest line. For wrapped "Shuffle Mute" it shrinks from the box to
    // "Shuffle". An expanded tab puts the "b" at eight average character widths; an unexpanded one
    // adds no width.
    int width, lines;
  } cases[] = {
      {"Password", DT_SINGLELINE, 200, width_of("Password"), 1},
      {"one\ntwo three", 0, 200, width_of("two three"), 2},
      {"Shuffle Mute", DT_WORDBREAK, width_of("Shuffle") + 2, width_of("Shuffle"), 2},
      {"Shuffle Mute", DT_WORDBREAK, 200, width_of("Shuffle Mute"), 1},
      {"a\tb", DT_EXPANDTABS | DT_SINGLELINE, 200, 8 * ave + width_of("b"), 1},
      {"a\tb", DT_SINGLELINE, 200, width_of("ab"), 1},
      {"&Help", DT_SINGLELINE, 200, width_of("Help"), 1},
  };
  for (const Case &c : cases) {
    RECT r{5, 7, static_cast<int16_t>(5 + c.box_width), 300};
    // A length of -1 makes DrawText read up to the terminating NUL. The left and top edges stay at
    // 5 and 7, while right and bottom are replaced by the measured size.
    int returned = DrawText(hdc, c.text, -1, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(returned, c.lines * height) << c.text;
    EXPECT_EQ(Rect::from(r), (Rect{5, 7, 5 + c.width, 7 + c.lines * height})) << c.text;
  }
  EXPECT_EQ(ink_bounds(test::kWhite), Rect{});
}

TEST_F(DrawTextTest, WrappedLinesFollowOneAnother) {
  // One pixel more than "one two" needs, so "three" has to wrap.
  const Rect box{0, 0, width_of("one two") + 1, 100};
  EXPECT_EQ(draw("one two three", box, DT_WORDBREAK), 2 * height);
  // Cuts the framebuffer into bands one line high: the first two must hold ink, and everything
  // below them must be blank.
  Rect first = ink_bounds(test::kWhite, {0, 0, 160, height});
  Rect second = ink_bounds(test::kWhite, {0, height, 160, 2 * height});
  EXPECT_FALSE(first.empty());
  EXPECT_FALSE(second.empty());
  EXPECT_LE(second.right, width_of("three") + 1);
  EXPECT_EQ(ink_bounds(test::kWhite, {0, 2 * height, 160, 120}), Rect{});
}

TEST_F(DrawTextTest, MnemonicUnderlinesItsCharacterOnly) {
  struct Case {
    const char *text;
    // Equal values mean that no underline is expected, as for "&&", which shows a plain ampersand.
    int from, to;  // underlined columns, relative to the text's left
  } cases[] = {
      {"&Mute", 0, width_of("M")},
      {"Sh&uffle", width_of("Sh"), width_of("Shu")},
      {"A&&B", 0, 0},
  };
  for (const Case &c : cases) {
    clear(test::kWhite);
    draw(c.text, {10, 10, 150, 40}, DT_SINGLELINE);
    // The row below the baseline, where these letters have no ink of their own.
    int row = 10 + ascent + 1;
    Rect line = ink_bounds(test::kWhite, {0, row, 160, row + 1});
    if (c.from == c.to) {
      EXPECT_EQ(line, Rect{}) << c.text;
    } else {
      // The text starts at x 10, so "Sh&uffle" must have a line from 10 plus the width of "Sh" up
      // to 10 plus the width of "Shu", and nothing else in that row.
      EXPECT_EQ(line, (Rect{10 + c.from, row, 10 + c.to, row + 1})) << c.text;
    }
  }
}

TEST_F(DrawTextTest, ClipsToTheRectangleUnlessAskedNotTo) {
  const Rect box{20, 20, 50, 20 + height};
  draw("A caption far too long to fit", box, DT_SINGLELINE);
  Rect ink = ink_bounds(test::kWhite);
  EXPECT_EQ(ink.intersect(box), ink);
  EXPECT_GT(ink.right, 45) << "the text fills the box";
  clear(test::kWhite);
  draw("A caption far too long to fit", box, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(ink_bounds(test::kWhite).right, 60);
  // The context's own clip stays as it was.
  clear(test::kWhite);
  RECT all{0, 0, 160, 120};
  // If DrawText had left its own clip behind, this fill would stop at the box and not reach the
  // whole framebuffer.
  FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(ink_bounds(test::kWhite), fb.bounds());
}

TEST_F(DrawTextTest, ReturnsTheHeightDrawn) {
  EXPECT_EQ(draw("one", {0, 0, 100, 100}, DT_SINGLELINE), height);
  EXPECT_EQ(draw("one\ntwo\nthree", {0, 0, 100, 100}, 0), 3 * height);
  // Centred, it is the distance from the top to the text's bottom.
  EXPECT_EQ(draw("one", {0, 0, 100, 40}, DT_SINGLELINE | DT_VCENTER), (40 - height) / 2 + height);
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawText(hdc, nullptr, 3, &r, 0), 0);
  EXPECT_EQ(DrawText(hdc, "abc", 3, nullptr, 0), 0);
}

}  // namespace
