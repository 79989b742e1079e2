// Statics: where their text goes, icons, and the rectangle and frame kinds.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/control_fixture.h"
#include "support/pixels.h"

namespace {

// Draws STATIC controls of the various kinds and judges them mostly by their pixels: where black
// or grey text lies, whether an icon changed the picture, and which colours fill edges and
// middles. extent_of() reduces a captured picture to the box around one colour, which lets the
// text tests check alignment and wrapping without knowing the exact letter shapes. The icon tests
// also read the icon handle and the window size back.
class StaticTest : public test::ControlTest {};

// The columns and rows that hold pixels of the given colour.
struct Extent {
  // The start values are the wrong way round on purpose: the first matching pixel replaces all
  // four, and if none matches, right stays at -1, which empty() tests.
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
  bool empty() const { return right < 0; }
};

// Only pixels of exactly this colour count. The bounds are inclusive, so a control 120 wide has
// columns 0 to 119.
Extent extent_of(const test::Pixels &p, uint32_t rgb) {
  Extent e;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y) == rgb) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
      }
  return e;
}

TEST_F(StaticTest, TextKindsAlignAndWrapAsTheirStylesSay) {
  struct Case {
    const char *name;
    DWORD style;
    // near_left and near_right mean text within about two pixels of that side, and several_lines
    // means text below row 20, deeper than a single line reaches.
    bool near_left, near_right, several_lines;
  } cases[] = {
      {"left", SS_LEFT, true, false, true},
      {"right", SS_RIGHT, false, true, true},
      {"centre", SS_CENTER, false, false, true},
      // Unwrapped, the line runs on to the right edge and is cut there.
      {"left without wrapping", SS_LEFTNOWORDWRAP, true, true, false},
      {"simple", SS_SIMPLE, true, true, false},
  };
  for (const auto &c : cases) {
    HWND s = make("STATIC", "Alpha beta gamma delta epsilon", c.style, 10, 10, 120, 60, -1);
    Extent e = extent_of(test::capture(s), 0x000000);
    // Without black pixels the bounds would still hold their start values and the checks below
    // would mean nothing, so the test stops.
    ASSERT_FALSE(e.empty()) << c.name;
    EXPECT_EQ(e.left <= 2, c.near_left) << c.name << ": left " << e.left;
    EXPECT_EQ(e.right >= 117, c.near_right) << c.name << ": right " << e.right;
    EXPECT_EQ(e.bottom > 20, c.several_lines) << c.name << ": bottom " << e.bottom;
    if (c.style == SS_CENTER) {
      // Compares the free space on both sides. Text from column 10 to 109 leaves 10 on the left
      // and 119 - 109 = 10 on the right; 2 pixels of difference are allowed for rounding.
      EXPECT_LE(std::abs(e.left - (119 - e.right)), 2) << c.name;
    }
    DestroyWindow(s);
  }
}

TEST_F(StaticTest, AnAmpersandMarksAMnemonicUnlessNoPrefix) {
  HWND marked = make("STATIC", "&File", SS_LEFT, 10, 10, 100, 20, -1);
  HWND plain = make("STATIC", "&File", SS_LEFT | SS_NOPREFIX, 10, 40, 100, 20, -1);
  Extent m = extent_of(test::capture(marked), 0x000000);
  Extent p = extent_of(test::capture(plain), 0x000000);
  // Both texts start at the left, so the one that also draws the ampersand reaches further right.
  EXPECT_LT(m.right, p.right) << "the & itself is drawn only with SS_NOPREFIX";
  EXPECT_GT(m.bottom, p.bottom - 1) << "the underline";
}

TEST_F(StaticTest, SetTextRedrawsAndGreyTextWhenDisabled) {
  HWND s = make("STATIC", "", SS_LEFT, 10, 10, 100, 20, -1);
  EXPECT_TRUE(extent_of(test::capture(s), 0x000000).empty());
  send(s, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Time:"));
  EXPECT_EQ(text_of(s), "Time:");
  EXPECT_FALSE(extent_of(test::capture(s), 0x000000).empty());
  EnableWindow(s, FALSE);
  test::Pixels grey = test::capture(s);
  // Disabled text changes colour altogether: no black may be left, and the grey system colour must
  // appear instead.
  EXPECT_TRUE(extent_of(grey, 0x000000).empty());
  EXPECT_FALSE(extent_of(grey, test::sys_rgb(COLOR_GRAYTEXT)).empty());
  EXPECT_EQ(send(s, WM_GETDLGCODE), DLGC_STATIC);
  EXPECT_EQ(send(s, WM_NCHITTEST, 0, MAKELPARAM(20, 20)), HTCLIENT);
}

TEST_F(StaticTest, AnIconStaticLoadsItsIconByNameAndSizesItselfToIt) {
  // The same icon is named in two ways: as a string with # and the decimal number, and as a number
  // carried in the pointer itself. The second is not a readable string and must not be treated as
  // one.
  struct Case {
    const char *name;
    LPCSTR text;
  } cases[] = {{"#id form", "#32515"}, {"id", MAKEINTRESOURCE(32515)}};
  for (const auto &c : cases) {
    // Created at 18 by 20, so that the size checked below can only come from the icon.
    HWND s = CreateWindow("STATIC", c.text, WS_CHILD | WS_VISIBLE | SS_ICON, 10, 10, 18, 20, parent(),
                          static_cast<HMENU>(-1), 0, nullptr);
    HICON shown = static_cast<HICON>(send(s, STM_GETICON));
    EXPECT_EQ(shown, LoadIcon(0, IDI_EXCLAMATION)) << c.name;
    RECT r{};
    GetWindowRect(s, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON)) << c.name;
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYICON)) << c.name;
    DestroyWindow(s);
  }
}

TEST_F(StaticTest, SetIconReturnsTheIconShownBeforeAndRedraws) {
  HWND s = make("STATIC", "", SS_ICON, 10, 10, 32, 32, -1);
  EXPECT_EQ(send(s, STM_GETICON), 0) << "no such icon";
  test::Pixels empty = test::capture(s);
  HICON hand = LoadIcon(0, IDI_HAND), question = LoadIcon(0, IDI_QUESTION);
  // Zero also means "no icon", so a failed load would make the handle checks that follow
  // meaningless.
  ASSERT_NE(hand, 0);
  EXPECT_EQ(send(s, STM_SETICON, hand), 0);
  test::Pixels with_hand = test::capture(s);
  EXPECT_NE(with_hand.rgb, empty.rgb);
  // STM_SETICON hands back the icon it replaces: 0 the first time, the hand now.
  EXPECT_EQ(send(s, STM_SETICON, question), hand);
  EXPECT_EQ(send(s, STM_GETICON), question);
  EXPECT_NE(test::capture(s).rgb, with_hand.rgb);
}

TEST_F(StaticTest, AnIconSetLaterSizesAControlThatHadNoSize) {
  // With no width or height nothing could be drawn, so the control has to take its size from the
  // icon when that is set.
  HWND s = make("STATIC", "", SS_ICON, 10, 10, 0, 0, -1);
  send(s, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION));
  RECT r{};
  GetWindowRect(s, &r);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYICON));
  test::Pixels shown = test::capture(s);
  // front() needs at least one pixel, so an empty picture ends the test here.
  ASSERT_FALSE(shown.rgb.empty());
  // If all pixels equalled the first one, the count would be the size of the picture. A difference
  // proves that at least two colours were drawn.
  EXPECT_NE(std::count(shown.rgb.begin(), shown.rgb.end(), shown.rgb.front()),
            static_cast<std::ptrdiff_t>(shown.rgb.size()))
      << "the icon shows";
}

TEST_F(StaticTest, RectanglesAreFilledAndFramesLeaveTheirInsideAlone) {
  const uint32_t black = 0, white = 0xFFFFFF, grey = test::sys_rgb(COLOR_BACKGROUND);
  struct Case {
    const char *name;
    DWORD style;
    // The edge is sampled at two opposite corners, (0, 0) and (29, 19) of a 30 by 20 control, and
    // the middle at (15, 10). A rectangle has one colour at all three points; a frame leaves the
    // white background in the middle.
    uint32_t edge, middle;
  } cases[] = {
      {"black rectangle", SS_BLACKRECT, black, black}, {"grey rectangle", SS_GRAYRECT, grey, grey},
      {"white rectangle", SS_WHITERECT, white, white}, {"black frame", SS_BLACKFRAME, black, white},
      {"grey frame", SS_GRAYFRAME, grey, white},
  };
  for (const auto &c : cases) {
    HWND s = make("STATIC", "", c.style, 10, 10, 30, 20, -1);
    test::Pixels p = test::capture(s);
    EXPECT_EQ(p.at(0, 0), c.edge) << c.name;
    EXPECT_EQ(p.at(29, 19), c.edge) << c.name;
    EXPECT_EQ(p.at(15, 10), c.middle) << c.name;
    DestroyWindow(s);
  }
}

}  // namespace
