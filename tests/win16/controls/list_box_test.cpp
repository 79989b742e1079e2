// List boxes: their messages, sorting, tab stops, the keyboard and the
// mouse, the scroll bar, and what the parent hears.
#include <gtest/gtest.h>

#include <string>

#include "support/control_fixture.h"
#include "support/pixels.h"

namespace {

// Checks LISTBOX controls by sending them list messages, keys, clicks and scroll requests, then
// reading back the selection, the top index, the scroll bar and the drawn pixels. The tests build
// a list with list(), add lines with fill() or add(), and compare the codes the parent received
// under the one id they share. Since line height depends on the font, expected positions are
// worked out from LB_GETITEMHEIGHT and visible() instead of being written as fixed numbers.
class ListBoxTest : public test::ControlTest {
 protected:
  static constexpr int kId = 1002;
  // A style passed in replaces the default whole, so a caller that leaves out LBS_NOTIFY gets a
  // list that reports no selection changes or double clicks. The height is that of the window with
  // its border, and the list may shrink it to whole lines.
  HWND list(DWORD style = LBS_NOTIFY | WS_VSCROLL | WS_BORDER, int height = 70) {
    HWND l = make("LISTBOX", "", style, 10, 10, 150, height, kId);
    clear_notifications();
    return l;
  }
  // Appends to what is there and numbers from 0 on each call, so a second call repeats the names
  // but the count goes on growing.
  void fill(HWND l, int n) {
    for (int i = 0; i < n; ++i) add(l, ("Line " + std::to_string(i)).c_str());
  }
  LRESULT add(HWND l, const char *text) { return send(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
  // The division drops a partly visible line, so this counts whole lines. It must be asked anew
  // for a list of another height.
  int visible(HWND l) {
    RECT r{};
    GetClientRect(l, &r);
    return (r.bottom - r.top) / static_cast<int>(send(l, LB_GETITEMHEIGHT));
  }
  // LB_GETTEXT is not told the size of the buffer, so a line must fit 128 characters with its
  // terminator. The buffer starts zeroed, which makes a failed read come back as an empty string.
  std::string item(HWND l, int i) {
    char buffer[128] = {};
    send(l, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }
};

TEST_F(ListBoxTest, MessagesAndTheirResults) {
  HWND l = list();
  struct Step {
    const char *name;
    UINT msg;
    // Signed so that the table can say -1 for "append", "from the start" and "no line"; it is cast
    // when the message is sent.
    int wParam;
    const char *text;
    LRESULT result;
  } steps[] = {
      {"empty count", LB_GETCOUNT, 0, nullptr, 0},
      {"no selection", LB_GETCURSEL, 0, nullptr, LB_ERR},
      {"add b", LB_ADDSTRING, 0, "b", 0},
      {"add a: unsorted, at the end", LB_ADDSTRING, 0, "a", 1},
      {"insert c first", LB_INSERTSTRING, 0, "c", 0},
      {"insert at -1 appends", LB_INSERTSTRING, -1, "dd", 3},
      {"insert past the end", LB_INSERTSTRING, 9, "x", LB_ERR},
      {"count", LB_GETCOUNT, 0, nullptr, 4},
      {"length", LB_GETTEXTLEN, 3, nullptr, 2},
      {"length of no line", LB_GETTEXTLEN, 4, nullptr, LB_ERR},
      {"select", LB_SETCURSEL, 2, nullptr, 2},
      {"selected", LB_GETCURSEL, 0, nullptr, 2},
      {"select no line", LB_SETCURSEL, 7, nullptr, LB_ERR},
      {"selection kept", LB_GETCURSEL, 0, nullptr, 2},
      {"find from the start", LB_FINDSTRING, -1, "B", 1},
      {"find past the start, round the end", LB_FINDSTRING, 3, "c", 0},
      {"find a prefix", LB_FINDSTRING, -1, "d", 3},
      {"find nothing", LB_FINDSTRING, -1, "z", LB_ERR},
      {"delete: the count left", LB_DELETESTRING, 0, nullptr, 3},
      {"the selection moved up", LB_GETCURSEL, 0, nullptr, 1},
      {"delete no line", LB_DELETESTRING, 5, nullptr, LB_ERR},
      {"clear the selection", LB_SETCURSEL, -1, nullptr, LB_ERR},
      {"cleared", LB_GETCURSEL, 0, nullptr, LB_ERR},
      {"top index", LB_GETTOPINDEX, 0, nullptr, 0},
      {"reset", LB_RESETCONTENT, 0, nullptr, 0},
      {"empty again", LB_GETCOUNT, 0, nullptr, 0},
  };
  for (const auto &s : steps)
    EXPECT_EQ(send(l, s.msg, static_cast<WPARAM>(s.wParam), reinterpret_cast<LPARAM>(s.text)), s.result) << s.name;
  EXPECT_TRUE(notifications().empty()) << "no message from the program notifies";
}

TEST_F(ListBoxTest, GetTextCopiesTheLineWithItsTerminator) {
  HWND l = list();
  add(l, "*\tCD\tFISH.OA\t1.5Mb");
  char buffer[64];
  // Filled with a letter so that a missing terminator shows: the comparison below would then run
  // on into the x's.
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  // The result counts the tabs but not the terminator: 1 + 1 + 2 + 1 + 7 + 1 + 5 = 18.
  EXPECT_EQ(send(l, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 18);
  EXPECT_STREQ(buffer, "*\tCD\tFISH.OA\t1.5Mb");
  EXPECT_EQ(send(l, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
}

TEST_F(ListBoxTest, ASortedListAddsInOrderWithoutRegardToCase) {
  HWND l = list(LBS_SORT | WS_BORDER);
  // LBS_SORT works on LB_ADDSTRING only. "Apple" and "apricot" first differ at the third letter,
  // which puts them in this order.
  for (const char *s : {"pear", "Apple", "banana", "apricot"}) add(l, s);
  EXPECT_EQ(item(l, 0), "Apple");
  EXPECT_EQ(item(l, 1), "apricot");
  EXPECT_EQ(item(l, 2), "banana");
  EXPECT_EQ(item(l, 3), "pear");
  send(l, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zebra"));
  EXPECT_EQ(item(l, 0), "zebra") << "an insertion goes where it is told";
}

TEST_F(ListBoxTest, ReplacingALineInPlaceKeepsTheViewAndTheSelection) {
  HWND l = list();
  fill(l, 20);
  send(l, LB_SETTOPINDEX, 16);
  int top = static_cast<int>(send(l, LB_GETTOPINDEX));
  // For a moment the list is one line short, which could move the view. With redrawing off that
  // state is not painted, and by the time it is on again the line is back.
  send(l, WM_SETREDRAW, FALSE);
  send(l, LB_DELETESTRING, 19);
  // After the deletion 19 lines are left, numbered 0 to 18, so index 19 is the position just past
  // the end and the new line lands where the old one was.
  send(l, LB_INSERTSTRING, 19, reinterpret_cast<LPARAM>("Changed"));
  send(l, LB_SETCURSEL, 19);
  send(l, WM_SETREDRAW, TRUE);
  EXPECT_EQ(send(l, LB_GETTOPINDEX), top);
  EXPECT_EQ(send(l, LB_GETCURSEL), 19);
  EXPECT_EQ(item(l, 19), "Changed");
}

TEST_F(ListBoxTest, TheKeyboardMovesTheSelectionAndNotifies) {
  // The list has twelve lines, 0 to 11, and two of them start with b: 1 and 5. The search for a
  // typed letter begins after the selected line, so from 1 it goes on to 5, and from 5 it wraps
  // round to 1.
  struct Case {
    const char *name;
    int before;  // -1: none
    const char *steps;
    LRESULT after;
  } cases[] = {
      {"Down with no selection takes the first line", -1, "key Down\n", 0},
      {"Down", 3, "key Down\n", 4},
      {"Up", 3, "key Up\n", 2},
      {"Up at the top stays", 0, "key Up\n", 0},
      {"Down at the bottom stays", 11, "key Down\n", 11},
      {"Home", 7, "key Home\n", 0},
      {"End", 2, "key End\n", 11},
      {"a letter: the next line starting with it", 0, "type b\n", 1},
      {"the same letter again goes on", 1, "type b\n", 5},
      {"and round to the top", 5, "type b\n", 1},
  };
  for (const auto &c : cases) {
    HWND l = list();
    for (const char *s :
         {"apple", "banana", "cherry", "date", "elder", "blue", "fig", "grape", "kiwi", "lemon", "mango", "nut"})
      add(l, s);
    send(l, LB_SETCURSEL, static_cast<WPARAM>(c.before));
    SetFocus(l);
    // Taking the focus sends LBN_SETFOCUS, which must be out of the log before the keys are
    // pressed.
    clear_notifications();
    run(c.steps);
    EXPECT_EQ(send(l, LB_GETCURSEL), c.after) << c.name;
    std::vector<int> expected;
    // A key that leaves the selection where it was, such as Up on the first line, must not be
    // reported.
    if (c.after != c.before) expected.push_back(LBN_SELCHANGE);
    EXPECT_EQ(codes_from(kId), expected) << c.name;
    LRESULT top = send(l, LB_GETTOPINDEX);
    EXPECT_TRUE(c.after >= top && c.after < top + visible(l)) << c.name << ": the selection is in view";
    DestroyWindow(l);
  }
}

TEST_F(ListBoxTest, PagingMovesByAPageLessOneLine) {
  HWND l = list();
  fill(l, 30);
  // One line of the old page stays in view. With four lines visible the step is 3, so the keys
  // below go 0, 3, 6, 3, 0, and the last Page Up stays at 0.
  int page = visible(l) - 1;
  send(l, LB_SETCURSEL, 0);
  SetFocus(l);
  send(l, WM_KEYDOWN, VK_NEXT);
  EXPECT_EQ(send(l, LB_GETCURSEL), page);
  send(l, WM_KEYDOWN, VK_NEXT);
  send(l, WM_KEYDOWN, VK_PRIOR);
  EXPECT_EQ(send(l, LB_GETCURSEL), page);
  send(l, WM_KEYDOWN, VK_PRIOR);
  send(l, WM_KEYDOWN, VK_PRIOR);
  EXPECT_EQ(send(l, LB_GETCURSEL), 0);
}

TEST_F(ListBoxTest, ClicksSelectAndASecondClickSoonAfterIsADoubleClick) {
  HWND l = list();
  fill(l, 20);
  // The step names the control id and the line. The click also brings the focus, and that is
  // reported before the change of selection.
  run("select 1002 3\n");
  EXPECT_EQ(send(l, LB_GETCURSEL), 3);
  EXPECT_EQ(GetFocus(), l);
  EXPECT_EQ(codes_from(kId), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
  clear_notifications();
  run("select 1002 15\nselect 1002 15\n");
  EXPECT_EQ(send(l, LB_GETCURSEL), 15) << "scrolled into view first";
  EXPECT_EQ(codes_from(kId), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
  clear_notifications();
  // The wait outlasts the double-click time, so this is a single click on a line already selected.
  run("wait 1000\nselect 1002 15\n");
  EXPECT_TRUE(codes_from(kId).empty()) << "the same line again, later: nothing new";
}

TEST_F(ListBoxTest, ADoubleClickBelowTheLinesIsNoDoubleClick) {
  HWND l = list();
  fill(l, 2);
  RECT r{};
  GetWindowRect(l, &r);
  // Halfway across and just above the lower border, where a list of two lines has only empty
  // space. Both clicks land on the same spot, yet with no line under them they give neither a
  // selection nor a double click, just the focus.
  std::string at = std::to_string((r.left + r.right) / 2) + " " + std::to_string(r.bottom - 4);
  run("click " + at + "\nclick " + at + "\n");
  EXPECT_EQ(send(l, LB_GETCURSEL), LB_ERR);
  EXPECT_EQ(codes_from(kId), (std::vector<int>{LBN_SETFOCUS}));
}

TEST_F(ListBoxTest, WithoutNotifyTheParentHearsOnlyOfTheFocus) {
  HWND l = list(WS_VSCROLL | WS_BORDER);
  fill(l, 5);
  run("select 1002 1\nselect 1002 1\nkey Down\n");
  EXPECT_EQ(send(l, LB_GETCURSEL), 2);
  EXPECT_EQ(codes_from(kId), (std::vector<int>{LBN_SETFOCUS}));
  SetFocus(parent());
  EXPECT_EQ(codes_from(kId), (std::vector<int>{LBN_SETFOCUS, LBN_KILLFOCUS}));
}

TEST_F(ListBoxTest, RedrawingOffHoldsThePaintingUntilItIsOnAgain) {
  HWND l = list();
  test::Pixels empty = test::capture(l);
  send(l, WM_SETREDRAW, FALSE);
  fill(l, 3);
  send(l, LB_SETCURSEL, 1);
  // Lines and selection have changed by now, but the picture must still be that of the empty list.
  // The change shows only after redrawing is turned on.
  EXPECT_EQ(test::capture(l).rgb, empty.rgb);
  send(l, WM_SETREDRAW, TRUE);
  EXPECT_NE(test::capture(l).rgb, empty.rgb);
}

TEST_F(ListBoxTest, TheSelectedLineIsInTheHighlightColoursAndTheFocusLineFramed) {
  HWND l = list(LBS_NOTIFY | WS_BORDER);
  fill(l, 3);
  int h = static_cast<int>(send(l, LB_GETITEMHEIGHT));
  send(l, LB_SETCURSEL, 1);
  test::Pixels p = test::capture(l);
  EXPECT_EQ(p.at(1, h + h / 2), test::sys_rgb(COLOR_HIGHLIGHT)) << "the selected line's margin";
  EXPECT_EQ(p.at(1, h / 2), 0xFFFFFFu) << "a line not selected";
  SetFocus(l);
  test::Pixels focused = test::capture(l);
  // The frame starts at the selected line's top left corner, so that pixel must change when the
  // focus arrives, while the first line stays as it was.
  EXPECT_NE(focused.at(0, h), p.at(0, h)) << "the focus frame's corner on the selected line";
  EXPECT_EQ(focused.at(5, 0), p.at(5, 0)) << "nothing on the first line";
}

TEST_F(ListBoxTest, TabStopsLineUpTheColumns) {
  HWND l = list(LBS_USETABSTOPS | WS_BORDER, 80);
  add(l, "a\tb");
  add(l, "aaaa\tb");
  // The list reads the stops as 16-bit integers, so the element type must not be a plain int. They
  // are in dialog units, a quarter of an average character each: 40 is about ten characters, well
  // beyond "aaaa".
  int16_t stops[] = {40};
  EXPECT_TRUE(send(l, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
  int h = static_cast<int>(send(l, LB_GETITEMHEIGHT));
  // Finds the last column with a black pixel in the rows of one line, or -1 if there is none. As
  // both lines end in b, this is the right edge of that letter, and equal results mean that the
  // second column is aligned.
  auto rightmost = [&](const test::Pixels &p, int line) {
    int right = -1;
    for (int y = line * h; y < (line + 1) * h; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.at(x, y) == 0) right = std::max(right, x);
    return right;
  };
  test::Pixels p = test::capture(l);
  EXPECT_EQ(rightmost(p, 0), rightmost(p, 1)) << "the b of both lines at the same stop";
  int16_t later[] = {56};
  send(l, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(later));
  EXPECT_GT(rightmost(test::capture(l), 0), rightmost(p, 0)) << "a later stop moves the column";
  HWND plain = list(WS_BORDER);
  EXPECT_FALSE(send(plain, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops))) << "needs LBS_USETABSTOPS";
}

TEST_F(ListBoxTest, LinesAreAsHighAsTheFontAndTheListShowsWholeLinesOnly) {
  HWND l = list(WS_BORDER, 100);
  HDC dc = GetDC(l);
  // The text metrics describe the font selected into the device context, so the system font is
  // selected first to get the height the list should use.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  ReleaseDC(l, dc);
  int h = static_cast<int>(send(l, LB_GETITEMHEIGHT));
  EXPECT_EQ(h, tm.tmHeight);
  RECT client{};
  GetClientRect(l, &client);
  // The client area starts at 0, so its bottom is its height. Of the 100 pixels the border takes
  // 2, leaving 98; with lines of 16, for example, the list would shrink to 96, which is six lines.
  EXPECT_EQ(client.bottom % h, 0) << "shrunk to whole lines";
  EXPECT_LE(98 - client.bottom, h);
  // LBS_NOINTEGRALHEIGHT turns the shrinking off, so all 98 pixels remain.
  HWND exact = list(WS_BORDER | LBS_NOINTEGRALHEIGHT, 100);
  GetClientRect(exact, &client);
  EXPECT_EQ(client.bottom, 98);
}

TEST_F(ListBoxTest, ItemRectanglesFollowTheTopIndex) {
  HWND l = list();
  fill(l, 20);
  int h = static_cast<int>(send(l, LB_GETITEMHEIGHT));
  RECT client{};
  GetClientRect(l, &client);
  struct Case {
    int top, index;
    int y;
  } cases[] = {{0, 0, 0}, {0, 3, 3}, {5, 5, 0}, {5, 7, 2}, {5, 2, -3}};
  for (const auto &c : cases) {
    send(l, LB_SETTOPINDEX, static_cast<WPARAM>(c.top));
    RECT r{};
    EXPECT_EQ(send(l, LB_GETITEMRECT, static_cast<WPARAM>(c.index), reinterpret_cast<LPARAM>(&r)), LB_OKAY);
    EXPECT_EQ(r.top, c.y * h) << "line " << c.index << " under top " << c.top;
    EXPECT_EQ(r.bottom - r.top, h);
    EXPECT_EQ(r.right, client.right);
  }
  RECT r{};
  EXPECT_EQ(send(l, LB_GETITEMRECT, 20, reinterpret_cast<LPARAM>(&r)), LB_ERR);
  EXPECT_EQ(send(l, LB_SETTOPINDEX, 25), LB_ERR);
  send(l, LB_SETTOPINDEX, 19);
  EXPECT_EQ(send(l, LB_GETTOPINDEX), 20 - visible(l)) << "the last page stays full";
}

TEST_F(ListBoxTest, TheScrollBarShowsOnlyWhileLinesOverflow) {
  HWND l = list();
  RECT window{}, client{};
  GetWindowRect(l, &window);
  fill(l, 2);
  GetClientRect(l, &client);
  EXPECT_EQ(client.right, window.right - window.left - 2) << "the border only";
  // Added to the two lines already there, these make 20, more than the list can show, and the bar
  // appears.
  fill(l, 18);
  GetClientRect(l, &client);
  // The bar overlaps the border by one pixel, so the client area loses one pixel less than the
  // bar's width.
  EXPECT_EQ(client.right, window.right - window.left - 2 - (GetSystemMetrics(SM_CXVSCROLL) - 1));
  int lo = -1, hi = -1;
  GetScrollRange(l, SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 20 - visible(l));
  send(l, LB_RESETCONTENT);
  GetClientRect(l, &client);
  EXPECT_EQ(client.right, window.right - window.left - 2);
}

TEST_F(ListBoxTest, ScrollingByLinePageAndThumb) {
  HWND l = list();
  fill(l, 30);
  // A page on the scroll bar is the full number of visible lines, while Page Down on the keyboard
  // moves by one line less. The last possible top index leaves exactly one page below it.
  int page = visible(l), last = 30 - page;
  struct Case {
    const char *name;
    int code, pos, top_before, top_after;
  } cases[] = {
      {"line down", SB_LINEDOWN, 0, 0, 1},
      {"line up", SB_LINEUP, 0, 3, 2},
      {"line up at the top", SB_LINEUP, 0, 0, 0},
      {"page down", SB_PAGEDOWN, 0, 0, page},
      {"page up", SB_PAGEUP, 0, page + 1, 1},
      {"thumb", SB_THUMBTRACK, 7, 0, 7},
      {"thumb past the end", SB_THUMBPOSITION, 99, 0, last},
      {"bottom", SB_BOTTOM, 0, 0, last},
      {"top", SB_TOP, 0, 9, 0},
  };
  for (const auto &c : cases) {
    send(l, LB_SETTOPINDEX, static_cast<WPARAM>(c.top_before));
    // In the 16-bit form of WM_VSCROLL the code is the whole of wParam and the thumb position is
    // the low word of lParam. The position matters for the two thumb codes only; 99 is clamped to
    // the last top index.
    send(l, WM_VSCROLL, static_cast<WPARAM>(c.code), MAKELPARAM(c.pos, 0));
    EXPECT_EQ(send(l, LB_GETTOPINDEX), c.top_after) << c.name;
    EXPECT_EQ(GetScrollPos(l, SB_VERT), c.top_after) << c.name;
  }
  send(l, LB_SETTOPINDEX, 0);
  send(l, LB_SETCURSEL, 25);
  // The list scrolls no further than needed, so the selected line becomes the last one in view.
  // With four lines visible the top would be 22, showing 22 to 25.
  EXPECT_EQ(send(l, LB_GETTOPINDEX), 25 - page + 1) << "the selection scrolled into view";
}

TEST_F(ListBoxTest, ClicksOnTheBarScrollAndDraggingTheThumbScrollsAlong) {
  HWND l = list();
  fill(l, 30);
  RECT w{};
  GetWindowRect(l, &w);
  int x = w.right - 8;
  run("click " + std::to_string(x) + " " + std::to_string(w.bottom - 8) + "\n");
  EXPECT_EQ(send(l, LB_GETTOPINDEX), 1) << "the down arrow";
  // The arrow moved the list by one line. The thumb must be back at the top of its track, as the
  // position worked out next assumes that.
  send(l, LB_SETTOPINDEX, 0);
  // Dragging the thumb from the top of the track to the bottom.
  int thumb_y = w.top + GetSystemMetrics(SM_CYVSCROLL) + GetSystemMetrics(SM_CYVTHUMB) / 2;
  // A press on the bar is a non-client message in screen coordinates. It makes the list capture
  // the mouse, and the moves that follow are client messages, hence the conversion of the end
  // point.
  send(l, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(x, thumb_y));
  EXPECT_EQ(GetCapture(), l);
  POINT to{static_cast<int16_t>(x), static_cast<int16_t>(w.bottom)};
  ScreenToClient(l, &to);
  send(l, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  send(l, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  // The pointer ends at the window's lower edge, below the track, and the thumb stops at the end
  // of its range.
  EXPECT_EQ(send(l, LB_GETTOPINDEX), 30 - visible(l));
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_TRUE(codes_from(kId).empty()) << "scrolling changes no selection";
}

}  // namespace
