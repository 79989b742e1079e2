// The message board in-process: leaving messages through dialog 105, and
// paging them in the "While you were out..." dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "messages/left_messages.h"
#include "messages/message_board.h"
#include "resources/resource_ids.h"
#include "support/program_test.h"

namespace {

// Drives the message dialogs with scripted keys and clicks and compares the shared board with what
// was typed. leave() stores a message through the real dialog, board() flattens the linked list
// into "from|text" strings, and the paging tests then read the same list through the second
// dialog. Since the board is a global, TearDown empties it so that no test sees another's
// messages. The time-line test needs no dialog and only rewrites the [Intl] profile section.
class MessageBoardTest : public test::ProgramTest {
 protected:
  void TearDown() override {
    while (LeftMessage *m = theMessageBoard.newest) {
      // The link is read before the node is freed, and the loop leaves newest null, an empty
      // board.
      theMessageBoard.newest = m->older;
      free(m);
    }
    ProgramTest::TearDown();
  }
  // Returns the dialog's own result: 1 when OK stored the message, 2 when it was cancelled.
  int leave(const std::string &steps) {
    script(steps);
    return run_dialog(IDD_LEAVE_MESSAGE, LeaveMessageProc, 0, nullptr);
  }
  // From the oldest to the newest.
  std::vector<std::string> board() {
    std::vector<std::string> out;
    // The walk goes from newest to oldest, so each entry is inserted at the front to reverse the
    // order.
    for (LeftMessage *m = theMessageBoard.newest; m; m = m->older)
      out.insert(out.begin(), std::string(m->fromText) + "|" + MessageTextOf(m));
    return out;
  }
};

// In each case OK brings up a box, Enter dismisses it and Cancel leaves the dialog, hence the
// result 2.
TEST_F(MessageBoardTest, EmptyTextsAreAskedForAndNothingIsStored) {
  struct Case {
    const char *what;
    const char *steps;
    // The trace escapes quotes inside a text, so the expected string holds a backslash before each
    // one.
    const char *box;
  } cases[] = {
      {"both empty: only From is asked for", "click 1\nkey Enter\nclick 2\n",
       "Please enter something in the \\\"From\\\" field."},
      {"an empty Message", "type Ann\nclick 1\nkey Enter\nclick 2\n",
       "Please enter something in the \\\"Message\\\" field."},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(leave(c.steps), 2) << c.what;
    EXPECT_TRUE(board().empty()) << c.what;
  }
  auto shown = boxes();
  // An assertion, because the loop below uses the position of each box to index cases.
  ASSERT_EQ(shown.size(), 2u);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_NE(shown[i].find("caption=\"Halcyra\""), std::string::npos) << shown[i];
    EXPECT_NE(shown[i].find(cases[i].box), std::string::npos) << cases[i].what << ": " << shown[i];
    EXPECT_NE(shown[i].find("icon=\"none\""), std::string::npos) << shown[i];
  }
}

TEST_F(MessageBoardTest, MessagesAreAddedAtTheNewestEndWithTheirLineBreaks) {
  EXPECT_EQ(leave("type Ann\nclick 1019\ntype first line\nkey Enter\ntype second\nclick 1\n"), 1);
  // Blanks are something: a From of spaces is taken.
  EXPECT_EQ(leave("key Space\nkey Space\nclick 1019\ntype x\nclick 1\n"), 1);
  // Cancel drops a message even when both fields are filled, so Cy is missing from the board
  // below.
  EXPECT_EQ(leave("type Cy\nclick 1019\ntype dropped\nclick 2\n"), 2);
  EXPECT_EQ(board(), (std::vector<std::string>{"Ann|first line\r\nsecond", "  |x"}));
  // Checks the links both ways: the two nodes point at each other, and both outer ends are null.
  LeftMessage *newest = theMessageBoard.newest;
  EXPECT_EQ(newest->newer, nullptr);
  ASSERT_NE(newest->older, nullptr);
  EXPECT_EQ(newest->older->newer, newest);
  EXPECT_EQ(newest->older->older, nullptr);
  EXPECT_GT(newest->timeLeft, 0);
}

TEST_F(MessageBoardTest, PagingStartsAtTheOldestAndOnlyOkCloses) {
  for (const char *from : {"one", "two", "three"})
    ASSERT_EQ(leave(std::string("type ") + from + "\nclick 1019\ntype text of " + from + "\nclick 1\n"), 1);
  std::vector<std::string> seen;
  // Records what the dialog shows once at the start and after each button click. Notifications
  // from the text field are left out, as they would add entries that no click caused.
  auto watch = [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_INITDIALOG && !(msg == WM_COMMAND && HIWORD(lParam) == BN_CLICKED && wParam != IDC_SHOWN_TEXT))
      return;
    seen.push_back(text(dlg, IDC_SHOWN_FROM) + "/" + text(dlg, IDC_SHOWN_TEXT) +
                   (enabled(dlg, IDC_PREVIOUS_MESSAGE) ? " prev" : "") +
                   (enabled(dlg, IDC_NEXT_MESSAGE) ? " next" : ""));
  };
  // Previous on the oldest and Next on the newest are disabled, so their
  // clicks do nothing; Esc does not close the dialog.
  script("click 1010\nclick 1014\nclick 1014\nclick 1014\nclick 1010\nkey Esc\nclick 1\n");
  EXPECT_EQ(run_dialog(IDD_WHILE_YOU_WERE_OUT, WhileYouWereOutProc, 0, watch), 1);
  // Of the seven steps, the first Previous and the third Next hit disabled buttons and record
  // nothing. The first entry comes from initialization, so five recorded steps make six entries.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "one/text of one next", "two/text of two prev next", "three/text of three prev",
                      "two/text of two prev next",
                      "two/text of two prev next",  // Esc: not handled
                      "two/text of two prev next",  // OK
                  }));
}

TEST_F(MessageBoardTest, OneMessageHasNeitherPreviousNorNextAndEnterInItsTextIsOk) {
  ASSERT_EQ(leave("type solo\nclick 1019\ntype hi\nclick 1\n"), 1);
  // Both start as true, so the checks fail if the watcher never sees WM_INITDIALOG.
  bool prev = true, next = true;
  RECT r{};
  auto watch = [&](HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG) return;
    prev = enabled(dlg, IDC_PREVIOUS_MESSAGE);
    next = enabled(dlg, IDC_NEXT_MESSAGE);
    GetWindowRect(dlg, &r);
  };
  // Enter in the read-only message field presses the default button.
  script("click 1012\nkey Enter\n");
  EXPECT_EQ(run_dialog(IDD_WHILE_YOU_WERE_OUT, WhileYouWereOutProc, 0, watch), 1);
  EXPECT_FALSE(prev);
  EXPECT_FALSE(next);
  // Centred on the screen.
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
}

// On the 12-hour clock hour 0 shows as 12 and 13 as 1, and minutes keep two digits. With iTime=1
// the hour stays as it is and the s2359 suffix is used even at 0:00. Long values are cut: the
// separator to four characters, the suffix to nine.
TEST_F(MessageBoardTest, TheTimeLineFollowsTheInternationalSettings) {
  struct Case {
    const char *intl;  // key=value pairs written to [Intl], ";" between them
    int hour, minute;
    const char *line;
  } cases[] = {
      {"", 0, 5, "12:05 am"},
      {"", 9, 5, "9:05 am"},
      {"", 11, 59, "11:59 am"},
      {"", 12, 30, "12:30 pm"},
      {"", 13, 7, "1:07 pm"},
      {"", 23, 59, "11:59 pm"},
      {"iTime=1", 13, 7, "13:07 pm"},
      {"iTime=1", 0, 0, "0:00 pm"},
      {"iTime=1;s2359=h", 9, 41, "9:41 h"},
      {"s1159=AM;s2359=PM", 0, 1, "12:01 AM"},
      {"sTime=.", 10, 20, "10.20 am"},
      {"sTime=abcdefg", 10, 20, "10abcd20 am"},
      {"s1159=123456789012", 1, 2, "1:02 123456789"},
  };
  for (const auto &c : cases) {
    // A null key deletes the whole section, so settings from the previous case do not carry over.
    WriteProfileString("Intl", NULL, NULL);
    std::string pairs = c.intl;
    // Cuts the list at each semicolon: "iTime=1;s2359=h" writes two keys, and an empty string
    // writes none, leaving the defaults.
    for (size_t start = 0; start < pairs.size();) {
      size_t end = pairs.find(';', start);
      if (end == std::string::npos) end = pairs.size();
      std::string pair = pairs.substr(start, end - start);
      size_t eq = pair.find('=');
      WriteProfileString("Intl", pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str());
      start = end + 1;
    }
    char line[TIME_LINE_BUFFER];
    FormatTimeLine(line, c.hour, c.minute);
    EXPECT_STREQ(line, c.line) << "[Intl] " << c.intl << " at " << c.hour << ":" << c.minute;
  }
}

}  // namespace
