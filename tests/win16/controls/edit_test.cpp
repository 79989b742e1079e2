// Edits: typing, the caret and the selection, the text limits, password
// fields, read-only and case-converting kinds, and the notifications.
#include <gtest/gtest.h>

#include <string>

#include "support/control_fixture.h"
#include "support/pixels.h"

namespace {

// Sends window messages and scripted key steps to EDIT controls, then compares the text, the
// selection, the trace and the notification codes with what a Windows edit should give. Most tests
// get a control from field() or memo(), which focus it and then empty the notification log, so
// that codes_from() reports what the test itself caused. Scripted steps name no window, so the
// control under test must hold the focus; messages sent straight to a handle do not need that.
// Notifications are told apart by control id, so two controls compared in one test get different
// ids.
class EditTest : public test::ControlTest {
 protected:
  // A style passed in replaces the default whole: a caller that gives only ES_AUTOHSCROLL gets no
  // border. The log is cleared after SetFocus because taking the focus itself sends EN_SETFOCUS,
  // which would otherwise head the list of codes a test compares.
  HWND field(DWORD style = ES_AUTOHSCROLL | WS_BORDER, const char *text = "") {
    HWND e = make("EDIT", text, style, 10, 10, 200, 22, 3);
    SetFocus(e);
    clear_notifications();
    return e;
  }
  // Here the argument is added to the fixed styles instead of replacing them. ES_AUTOHSCROLL is
  // left out, so long lines wrap, and ES_WANTRETURN makes the edit claim Enter in its dialog code.
  // The id is 4, so notifications are read with codes_from(4).
  HWND memo(DWORD extra = 0) {
    HWND e = make("EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | extra, 10, 10,
                  200, 80, 4);
    SetFocus(e);
    clear_notifications();
    return e;
  }
  // EM_GETSEL packs the start into the low word and the end into the high word, with the start
  // first. The pair therefore does not tell at which end the caret stands: after Shift+Left twice
  // from 5 it is {3, 5}, though the caret is at 3.
  std::pair<int, int> selection(HWND e) {
    LRESULT r = send(e, EM_GETSEL);
    return {LOWORD(r), HIWORD(r)};
  }
  // Uses the 16-bit form of EM_SETSEL: both positions travel in lParam and wParam is 0, which lets
  // the edit scroll the caret into view. The scrolling test depends on that. A position is cut to
  // 16 bits, so -1 arrives as 65535 and means the end of the text.
  void select(HWND e, int from, int to) { send(e, EM_SETSEL, 0, MAKELPARAM(from, to)); }
  // Bypasses the keyboard and the focus by sending WM_CHAR to the given window, so unfocused
  // controls can be typed into as well. The cast matters for characters above 127: a signed char
  // holding 0xE9 would otherwise be sign-extended and reach the edit as a different wParam.
  void type_chars(HWND e, const std::string &text) {
    for (char c : text) send(e, WM_CHAR, static_cast<unsigned char>(c));
  }
  // Looks for the word with a blank on both sides, so a longer word that contains it does not
  // count.
  bool beeped() { return trace_text().find(" beep ") != std::string::npos; }
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndEachChangeIsAnnounced) {
  HWND e = field();
  run("type Hi!\n");
  EXPECT_EQ(text_of(e), "Hi!");
  EXPECT_EQ(selection(e), std::make_pair(3, 3));
  // Three characters give three pairs, and within a pair EN_UPDATE comes before EN_CHANGE.
  EXPECT_EQ(codes_from(3), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
  EXPECT_TRUE(send(e, EM_GETMODIFY));
}

TEST_F(EditTest, KeysMoveTheCaretAndShiftExtendsTheSelection) {
  // The positions count from 0 in "hello world", which has 11 characters with its blank at 5. That
  // is why Ctrl+Right from 0 and Ctrl+Left from 11 both land on 6, the start of the second word.
  // Equal from and to mean a bare caret.
  struct Case {
    const char *name;
    int from, to;  // the selection before
    const char *steps;
    const char *text;
    std::pair<int, int> selection;
  } cases[] = {
      {"Home, then Shift+Right twice",
       4,
       4,
       "key Home\nkeydown Shift\nkey Right\nkey Right\nkeyup Shift\n",
       "hello world",
       {0, 2}},
      {"Shift+End from the middle", 6, 6, "keydown Shift\nkey End\nkeyup Shift\n", "hello world", {6, 11}},
      {"Shift+Left past the anchor", 5, 5, "keydown Shift\nkey Left\nkey Left\nkeyup Shift\n", "hello world", {3, 5}},
      {"Left collapses a selection to its start", 2, 5, "key Left\n", "hello world", {2, 2}},
      {"Right collapses a selection to its end", 2, 5, "key Right\n", "hello world", {5, 5}},
      {"Ctrl+Right moves a word", 0, 0, "keydown Ctrl\nkey Right\nkeyup Ctrl\n", "hello world", {6, 6}},
      {"Ctrl+Left moves back a word", 11, 11, "keydown Ctrl\nkey Left\nkeyup Ctrl\n", "hello world", {6, 6}},
      {"Backspace at the end", 11, 11, "key Backspace\n", "hello worl", {10, 10}},
      {"Backspace at the start does nothing", 0, 0, "key Backspace\n", "hello world", {0, 0}},
      {"Delete at the start", 0, 0, "key Delete\n", "ello world", {0, 0}},
      {"Delete at the end does nothing", 11, 11, "key Delete\n", "hello world", {11, 11}},
      {"Delete takes the selection", 5, 11, "key Delete\n", "hello", {5, 5}},
      {"typing replaces the selection", 0, 5, "type J\n", "J world", {1, 1}},
  };
  // Several cases alter the text, so each one starts with a new edit, destroyed at the end of its
  // round so that the next can reuse the id.
  for (const auto &c : cases) {
    HWND e = field(ES_AUTOHSCROLL | WS_BORDER, "hello world");
    select(e, c.from, c.to);
    run(c.steps);
    EXPECT_EQ(text_of(e), c.text) << c.name;
    EXPECT_EQ(selection(e), c.selection) << c.name;
    DestroyWindow(e);
  }
}

TEST_F(EditTest, SetSelOrdersAndClampsItsPositions) {
  // The text has 5 characters, so valid positions run from 0 to 5. The pair 3, 1 comes back
  // swapped, 20..30 lies wholly past the end and collapses to a caret at 5, and 0, -1 selects
  // everything because the -1 arrives as 65535 and is clamped.
  struct Case {
    int from, to;
    std::pair<int, int> selection;
  } cases[] = {{0, -1, {0, 5}}, {3, 1, {1, 3}}, {2, 2, {2, 2}}, {20, 30, {5, 5}}, {4, 99, {4, 5}}};
  HWND e = field(ES_AUTOHSCROLL, "abcde");
  for (const auto &c : cases) {
    select(e, c.from, c.to);
    EXPECT_EQ(selection(e), c.selection) << c.from << ".." << c.to;
  }
}

TEST_F(EditTest, TheUserMayTypeThirtyThousandCharactersUnlessTheLimitSaysOtherwise) {
  HWND e = field();
  // One character short of the limit of 30,000, so that a two-character script shows both
  // outcomes: the first is accepted and the second refused.
  std::string almost(29999, 'a');
  send(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(almost.c_str()));
  // The position is one past the end of the 29,999 characters and is clamped to it. WM_SETTEXT
  // leaves the caret at 0, so without this step the typing would go in at the front.
  select(e, 30000, 30000);
  // WM_SETTEXT sends EN_UPDATE and EN_CHANGE of its own, which must not mix with those of the
  // typing.
  clear_notifications();
  run("type bc\n");
  EXPECT_EQ(send(e, WM_GETTEXTLENGTH), 30000) << "the b fits, the c does not";
  EXPECT_EQ(codes_from(3), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
  EXPECT_TRUE(beeped());

  // Zero does not forbid input but raises the limit, so the next character goes in at once.
  send(e, EM_LIMITTEXT, 0);
  type_chars(e, "d");
  EXPECT_EQ(send(e, WM_GETTEXTLENGTH), 30001) << "EM_LIMITTEXT 0 allows 65,535";
}

TEST_F(EditTest, ALimitStopsTypingButNotSetText) {
  HWND e = field();
  send(e, EM_LIMITTEXT, 5);
  // Seven characters against a limit of five: f and g are refused, and the last refusal leaves
  // EN_MAXTEXT as the final code.
  type_chars(e, "abcdefg");
  EXPECT_EQ(text_of(e), "abcde");
  EXPECT_EQ(codes_from(3).back(), EN_MAXTEXT);
  EXPECT_TRUE(beeped());
  send(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0123456789"));
  EXPECT_EQ(text_of(e), "0123456789") << "WM_SETTEXT is not limited";
  // Replacing these three characters with one would leave 8, still above the limit of 5, so the X
  // is refused and the selection must survive the refusal. The backspace then removes it and
  // leaves 7 characters, which is allowed although 7 is over the limit too.
  select(e, 0, 3);
  type_chars(e, "X");
  EXPECT_EQ(text_of(e), "0123456789") << "over the limit nothing more may be typed";
  type_chars(e, "\b");
  EXPECT_EQ(text_of(e), "3456789") << "but the user may delete";
}

TEST_F(EditTest, ReplaceSelIsCutToTheRoomLeftWithoutABeep) {
  HWND e = field(ES_AUTOHSCROLL, "ab");
  // Two characters are present, so there is room for three more: of "cdefgh" only "cde" goes in.
  send(e, EM_LIMITTEXT, 5);
  select(e, 2, 2);
  clear_notifications();
  send(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("cdefgh"));
  EXPECT_EQ(text_of(e), "abcde");
  EXPECT_EQ(selection(e), std::make_pair(5, 5));
  // EN_MAXTEXT comes first here, before the shortened text is inserted. With typing the order is
  // the other way round, since the characters that fit have been announced before one is refused.
  EXPECT_EQ(codes_from(3), (std::vector<int>{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));
  EXPECT_FALSE(beeped());
}

TEST_F(EditTest, GetTextCopiesAtMostTheBufferLessOne) {
  HWND e = field(ES_AUTOHSCROLL, "hello");
  // The size passed in wParam includes the terminator, while the result does not: size 3 copies
  // "he" and returns 2. Size 1 has room for the terminator alone, and size 0 must not touch the
  // buffer.
  struct Case {
    WPARAM size;
    const char *copied;
    LRESULT result;
  } cases[] = {{0, "untouched", 0}, {1, "", 0}, {3, "he", 2}, {6, "hello", 5}, {40, "hello", 5}};
  for (const auto &c : cases) {
    // Refilled for each case, so that the size 0 case can be told from one that wrote an empty
    // string.
    char buffer[64] = "untouched";
    EXPECT_EQ(send(e, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)), c.result) << "size " << c.size;
    EXPECT_STREQ(buffer, c.copied) << "size " << c.size;
  }
  EXPECT_EQ(send(e, WM_GETTEXTLENGTH), 5);
}

TEST_F(EditTest, SetTextAnnouncesAChangeAndClearsTheModifiedFlag) {
  HWND e = field();
  type_chars(e, "x");
  EXPECT_TRUE(send(e, EM_GETMODIFY));
  // Drops the pair of codes sent for the typed x, so the pair checked below can only come from
  // WM_SETTEXT.
  clear_notifications();
  send(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new"));
  EXPECT_EQ(codes_from(3), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
  EXPECT_FALSE(send(e, EM_GETMODIFY));
  EXPECT_EQ(selection(e), std::make_pair(0, 0));
  send(e, EM_SETMODIFY, TRUE);
  EXPECT_TRUE(send(e, EM_GETMODIFY));
}

TEST_F(EditTest, FocusIsAnnouncedAndShowsTheCaret) {
  // Made without field(), because the first picture has to be taken before the edit has the focus,
  // and because the focus notification is itself under test.
  HWND e = make("EDIT", "abc", ES_AUTOHSCROLL, 10, 10, 100, 20, 3);
  test::Pixels unfocused = test::capture(e);
  SetFocus(e);
  test::Pixels focused = test::capture(e);
  SetFocus(parent());
  EXPECT_EQ(codes_from(3), (std::vector<int>{EN_SETFOCUS, EN_KILLFOCUS}));
  EXPECT_NE(focused.rgb, unfocused.rgb) << "the caret";
  // Matching the first picture shows that the caret is gone again once the focus has moved to the
  // parent.
  EXPECT_EQ(test::capture(e).rgb, unfocused.rgb);
}

TEST_F(EditTest, APasswordFieldShowsStarsAndItsTextReachesOnlyGetText) {
  HWND secret = make("EDIT", "", ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER, 10, 10, 150, 22, 3);
  // Same size, style and text length as the password field: "Sesame42" has eight characters and so
  // have the stars. The two pictures can therefore be compared pixel by pixel.
  HWND stars = make("EDIT", "********", ES_AUTOHSCROLL | WS_BORDER, 10, 40, 150, 22, 5);
  SetFocus(secret);
  run("type Sesame42\n");
  EXPECT_EQ(text_of(secret), "Sesame42");
  EXPECT_EQ(send(secret, EM_GETPASSWORDCHAR), '*');
  // The caret would show in the focused field only and make the pictures differ, so the focus
  // leaves before the capture.
  SetFocus(parent());
  EXPECT_EQ(test::capture(secret).rgb, test::capture(stars).rgb) << "drawn as the stars are";
  std::string trace = trace_text();
  // The two overlapping pieces catch a trace that cut the text at either end: without its last
  // characters it still matches the first, without its first letter the second.
  EXPECT_EQ(trace.find("Sesame"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("esame42"), std::string::npos);

  // Zero turns the masking off, so the field has to draw the same as an ordinary edit holding the
  // same text.
  send(secret, EM_SETPASSWORDCHAR, 0);
  send(stars, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Sesame42"));
  EXPECT_EQ(test::capture(secret).rgb, test::capture(stars).rgb) << "no password character: plain text";
}

TEST_F(EditTest, AReadOnlyFieldCanBeSelectedButNotChangedByTheUser) {
  HWND e = field(ES_READONLY | ES_AUTOHSCROLL, "fixed");
  select(e, 5, 5);
  // Typing and Backspace are refused, but Shift+Home still extends the selection from 5 back to 0.
  // A refusal is heard as a beep and is not reported to the parent, not even as EN_MAXTEXT.
  run("type x\nkey Backspace\nkeydown Shift\nkey Home\nkeyup Shift\n");
  EXPECT_EQ(text_of(e), "fixed");
  EXPECT_EQ(selection(e), std::make_pair(0, 5));
  EXPECT_TRUE(beeped());
  EXPECT_TRUE(codes_from(3).empty());
  send(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("set"));
  EXPECT_EQ(text_of(e), "set") << "the program still may";
  send(e, EM_SETREADONLY, FALSE);
  // WM_SETTEXT put the caret at 0, so it is moved to the end before the exclamation mark is typed.
  select(e, 3, 3);
  type_chars(e, "!");
  EXPECT_EQ(text_of(e), "set!");
}

TEST_F(EditTest, CaseConvertingFields) {
  // 0xE9 and 0xC9 are the small and capital form of one accented letter in the Windows character
  // set, so the conversion has to reach beyond ASCII. Digits pass through unchanged.
  struct Case {
    DWORD style;
    const char *typed, *text;
  } cases[] = {{ES_UPPERCASE, "abC1\xe9", "ABC1\xc9"}, {ES_LOWERCASE, "AbC1\xc9", "abc1\xe9"}, {0, "AbC", "AbC"}};
  for (const auto &c : cases) {
    HWND e = field(ES_AUTOHSCROLL | c.style);
    type_chars(e, c.typed);
    EXPECT_EQ(text_of(e), c.text) << c.typed;
    DestroyWindow(e);
  }
}

TEST_F(EditTest, WithoutSideScrollingTypingStopsAtTheRightEdge) {
  HWND fixed = make("EDIT", "", WS_BORDER, 10, 10, 60, 22, 3);
  HWND scrolling = make("EDIT", "", ES_AUTOHSCROLL | WS_BORDER, 10, 40, 60, 22, 5);
  // Forty wide letters cannot fit into 60 pixels, so one edit has to refuse some of them and the
  // other has to scroll.
  std::string typed(40, 'W');
  type_chars(fixed, typed);
  type_chars(scrolling, typed);
  EXPECT_LT(send(fixed, WM_GETTEXTLENGTH), 40);
  EXPECT_GT(send(fixed, WM_GETTEXTLENGTH), 0);
  EXPECT_EQ(codes_from(3).back(), EN_MAXTEXT);
  EXPECT_EQ(send(scrolling, WM_GETTEXTLENGTH), 40);
  // For a single-line edit this message returns the first visible character, not a line, so a
  // result above 0 means the text has moved to the left.
  EXPECT_GT(send(scrolling, EM_GETFIRSTVISIBLELINE), 0) << "scrolled to keep the caret in view";
}

TEST_F(EditTest, EnterStartsANewLineInAMultiLineField) {
  HWND e = memo();
  run("type one\nkey Enter\ntype two\n");
  EXPECT_EQ(text_of(e), "one\r\ntwo");
  EXPECT_EQ(send(e, EM_GETLINECOUNT), 2);
  // Creating the second edit moves the focus to it, so the next script types there and not into
  // the memo.
  HWND single = field();
  run("type a\nkey Enter\n");
  EXPECT_EQ(text_of(single), "a") << "a single line takes no Enter";
}

TEST_F(EditTest, LineQueriesOfAMultiLineField) {
  HWND e = memo();
  send(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("one\r\n\r\nthree"));
  EXPECT_EQ(send(e, EM_GETLINECOUNT), 3);
  // A line break counts as two positions but belongs to no line's length. "one" fills 0 to 2 and
  // its break 3 and 4, so the empty line starts at 5, and after its own break the last line starts
  // at 7.
  struct Case {
    int line;
    LRESULT index, length;
    const char *text;
  } cases[] = {{0, 0, 3, "one"}, {1, 5, 0, ""}, {2, 7, 5, "three"}};
  for (const auto &c : cases) {
    EXPECT_EQ(send(e, EM_LINEINDEX, c.line), c.index) << "line " << c.line;
    // EM_LINELENGTH takes a character position and not a line number, hence the index.
    // EM_LINEFROMCHAR below does the same.
    EXPECT_EQ(send(e, EM_LINELENGTH, static_cast<WPARAM>(c.index)), c.length) << "line " << c.line;
    EXPECT_EQ(send(e, EM_LINEFROMCHAR, static_cast<WPARAM>(c.index)), c.line) << "line " << c.line;
    char buffer[16] = {};
    *reinterpret_cast<WORD *>(buffer) = sizeof buffer;
    // EM_GETLINE reads the capacity from the first word of the buffer, so that word must be set
    // before the call. The copied text has no promised terminator, so the string is built from the
    // returned count.
    LRESULT n = send(e, EM_GETLINE, c.line, reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), c.text) << "line " << c.line;
  }
  EXPECT_EQ(send(e, EM_LINEINDEX, 3), -1);
  // Position 8 is inside the last line, which starts at 7; -1 then asks for the start of the line
  // that holds the caret.
  select(e, 8, 8);
  EXPECT_EQ(send(e, EM_LINEINDEX, static_cast<WPARAM>(-1)), 7) << "the caret's line";
  char small[4] = {};
  *reinterpret_cast<WORD *>(small) = 2;
  EXPECT_EQ(send(e, EM_GETLINE, 2, reinterpret_cast<LPARAM>(small)), 2) << "no more than the buffer holds";
}

TEST_F(EditTest, UpAndDownKeepTheColumnAndNeverStopInsideALineBreak) {
  HWND e = memo();
  send(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdef\r\nab\r\nabcdef"));
  // The lines start at 0, 8 and 12. From column 5 the first Down meets a line of two characters
  // and stops at its end, 8 + 2 = 10. The edit must remember column 5 and not 2, so that the
  // second Down reaches 12 + 5 = 17.
  select(e, 5, 5);
  run("key Down\n");
  EXPECT_EQ(selection(e), std::make_pair(10, 10)) << "the end of the short line";
  run("key Down\n");
  EXPECT_EQ(selection(e), std::make_pair(17, 17)) << "back in the column it started from";
  // Position 6 is the end of the first line, just before its CR at 6 and LF at 7. Right must jump
  // to 8, as a caret at 7 would split the pair.
  select(e, 6, 6);
  run("key Right\n");
  EXPECT_EQ(selection(e), std::make_pair(8, 8)) << "over CR and LF at once";
  run("key Backspace\n");
  EXPECT_EQ(text_of(e), "abcdefab\r\nabcdef") << "a line break goes as one";
}

TEST_F(EditTest, LongLinesWrapAtBlanksWithoutSideScrolling) {
  HWND e = make("EDIT", "", ES_MULTILINE | WS_BORDER, 10, 10, 60, 200, 4);
  send(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("aaaa bbbb cccc"));
  LRESULT lines = send(e, EM_GETLINECOUNT);
  // With a single line the loop below would check nothing, so the test stops here if no wrap took
  // place.
  ASSERT_GT(lines, 1);
  for (int line = 1; line < lines; ++line) {
    LRESULT start = send(e, EM_LINEINDEX, line);
    EXPECT_NE(std::string("aaaa bbbb cccc")[static_cast<size_t>(start)], ' ') << "line " << line;
    EXPECT_EQ(std::string("aaaa bbbb cccc")[static_cast<size_t>(start) - 1], ' ') << "line " << line;
  }
  HWND wide = make("EDIT", "aaaa bbbb cccc", ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER, 10, 10, 60, 200, 5);
  EXPECT_EQ(send(wide, EM_GETLINECOUNT), 1) << "side scrolling: no wrap";
}

TEST_F(EditTest, AMultiLineFieldScrollsWithItsBarAndFollowsTheCaret) {
  HWND e = memo();
  std::string text;
  // The last line ends in a break too, so the edit holds 21 lines, the last one empty.
  for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
  send(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  int lo = -1, hi = -1;
  GetScrollRange(e, SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_GT(hi, 0);
  send(e, WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(send(e, EM_GETFIRSTVISIBLELINE), 1);
  EXPECT_EQ(GetScrollPos(e, SB_VERT), 1);
  send(e, WM_VSCROLL, SB_BOTTOM);
  // The range ends at the top line of the last page, not at the last line, so the upper end of the
  // bar and the first visible line agree.
  EXPECT_EQ(send(e, EM_GETFIRSTVISIBLELINE), hi);
  // Back to the top first, so that reaching the last page again can only be the work of the caret.
  send(e, WM_VSCROLL, SB_TOP);
  select(e, static_cast<int>(text.size()), static_cast<int>(text.size()));
  EXPECT_EQ(send(e, EM_GETFIRSTVISIBLELINE), hi) << "the caret's line came into view";
  EXPECT_EQ(GetScrollPos(e, SB_VERT), hi);
}

TEST_F(EditTest, WithoutVerticalScrollingTypingStopsAtTheBottom) {
  HWND e = make("EDIT", "", ES_MULTILINE | WS_BORDER, 10, 10, 100, 40, 4);
  // Each round types a letter and a carriage return, and ten rounds would need eleven lines.
  // Without ES_AUTOVSCROLL the edit refuses what no longer fits its height.
  for (int i = 0; i < 10; ++i) type_chars(e, "x\r");
  LRESULT lines = send(e, EM_GETLINECOUNT);
  EXPECT_LT(lines, 10);
  EXPECT_EQ(codes_from(4).back(), EN_MAXTEXT);
}

TEST_F(EditTest, TheMousePlacesTheCaretAndDraggingSelects) {
  HWND e = field(ES_AUTOHSCROLL, "hello");
  send(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 10));
  EXPECT_EQ(selection(e), std::make_pair(5, 5)) << "past the end: the end";
  // The press fixed the anchor at 5, so dragging to the left edge selects back to 0. The release
  // must also give up the mouse capture taken for the drag.
  send(e, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, 10));
  send(e, WM_LBUTTONUP, 0, MAKELPARAM(0, 10));
  EXPECT_EQ(selection(e), std::make_pair(0, 5));
  EXPECT_EQ(GetCapture(), 0);
  send(e, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 10));
  EXPECT_EQ(selection(e), std::make_pair(0, 5)) << "a double click takes the word";
}

TEST_F(EditTest, DialogCodes) {
  // The dialog code query gets a pointer to the message being considered. Only the message number
  // and the key are filled in, as the answer depends on these.
  MSG enter{0, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  MSG enter_char{0, WM_CHAR, '\r', 0, 0, {}};
  MSG tab{0, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  HWND single = field();
  HWND wants_return = memo();
  HWND multi = make("EDIT", "", ES_MULTILINE | WS_BORDER, 10, 100, 200, 80, 5);
  struct Case {
    const char *name;
    HWND edit;
    const MSG *msg;
    bool ctrl;
    LRESULT code;
  } cases[] = {
      {"single line", single, nullptr, false, base},
      {"single line, Enter", single, &enter, false, base},
      {"single line, Ctrl+Enter", single, &enter, true, base},
      // A query without a message claims no key.
      {"ES_WANTRETURN", wants_return, nullptr, false, base},
      {"ES_WANTRETURN, Enter", wants_return, &enter, false, base | DLGC_WANTMESSAGE},
      {"ES_WANTRETURN, Enter's character", wants_return, &enter_char, false, base | DLGC_WANTMESSAGE},
      {"ES_WANTRETURN, Tab", wants_return, &tab, false, base},
      {"multi-line, Enter", multi, &enter, false, base},
      {"multi-line, Ctrl+Enter", multi, &enter, true, base | DLGC_WANTMESSAGE},
      {"multi-line, Ctrl+Tab", multi, &tab, true, base},
  };
  for (const auto &c : cases) {
    // MSG has no field for Ctrl, so the key has to be really held down while the query is sent. It
    // is released after the case, or the next one would see it too.
    if (c.ctrl) run("keydown Ctrl\n");
    EXPECT_EQ(send(c.edit, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(c.msg)), c.code) << c.name;
    if (c.ctrl) run("keyup Ctrl\n");
  }
}

TEST_F(EditTest, EnterAndCtrlEnterStartANewLineOfAMultiLineEditOnly) {
  // None of these edits has ES_WANTRETURN. That style only changes the answer to a dialog's query;
  // Enter that reaches a multi-line edit directly starts a line without it.
  struct Case {
    const char *name;
    DWORD style;
    const char *steps;
    const char *text;
  } cases[] = {
      {"multi-line, Enter", ES_MULTILINE, "type a\nkey Enter\ntype b\n", "a\r\nb"},
      {"multi-line, Ctrl+Enter", ES_MULTILINE, "type a\nkeydown Ctrl\nkey Enter\nkeyup Ctrl\ntype b\n", "a\r\nb"},
      {"single line, Enter", ES_AUTOHSCROLL, "type a\nkey Enter\ntype b\n", "ab"},
  };
  for (const auto &c : cases) {
    HWND e = make("EDIT", "", c.style | WS_BORDER, 10, 10, 200, 80, 6);
    SetFocus(e);
    run(c.steps);
    EXPECT_EQ(text_of(e), c.text) << c.name;
    // A line feed, which Windows types for Ctrl+Enter, starts a line too.
    if (c.style & ES_MULTILINE) {
      // The text already has two lines, so the line feed has to bring the count to 3.
      send(e, WM_CHAR, '\n');
      EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3) << c.name;
    }
    DestroyWindow(e);
  }
}

}  // namespace
