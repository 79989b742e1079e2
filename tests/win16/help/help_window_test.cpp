/*
 * Drives WinHelp through the public Win16 calls and inspects the window it opens. The tests place
 * files in the emulated Windows folder, make a request, then find the window by its class and read
 * its caption, its child's text and the trace. Since a later request reuses the window, what a
 * request shows must be read before the next one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/headless_system.h"
#include "win16.h"

namespace {

class HelpWindowTest : public test::HeadlessSystemTest {
 protected:
  // Writes in binary mode, so line ends and NUL bytes reach the file exactly as given.
  void put(const std::string &name, const std::string &bytes) {
    std::ofstream(temp_dir() + "/prefix/drive_c/WINDOWS/" + name, std::ios::binary) << bytes;
  }
  // Looked up afresh on each call, so it gives 0 when no help window is open.
  HWND help_window() { return FindWindow("Win16HelpWindow", nullptr); }
  std::string text_of(HWND hwnd) {
    char buf[4096] = {};
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
  }
  // The text sits in the window's first child, the edit control, while the window's own text is
  // its caption.
  std::string shown_text() { return text_of(GetWindow(help_window(), GW_CHILD)); }
};

TEST_F(HelpWindowTest, AHelpFileOpensInAWindowShowingWhatItHolds) {
  put("guide.txt", "Orvanta guide\nline two\n");
  // The explicit length keeps the bytes after the embedded NUL; a plain literal would end at
  // three.
  put("binary.hlp", std::string("?_\x03\0\x01\x02", 6));
  struct Case {
    const char *file;
    UINT command;
    std::string shown;
  } cases[] = {
      {"GUIDE.TXT", HELP_INDEX, "Orvanta guide\r\nline two\r\n"},
      {"c:\\windows\\guide.txt", HELP_CONTEXT, "Orvanta guide\r\nline two\r\n"},
      {"OAGUIDE.HLP", HELP_INDEX, "The help file C:\\WINDOWS\\OAGUIDE.HLP was not found."},
      {"BINARY.HLP", HELP_INDEX,
       "The help file C:\\WINDOWS\\BINARY.HLP is not a text file, so it cannot be shown here."},
  };
  for (const auto &c : cases) {
    // WinHelp succeeds even for a missing or binary file: the window then shows a message in place
    // of the text. The files are stored in lower case and asked for in upper case, so the lookup
    // must ignore case.
    EXPECT_NE(WinHelp(0, c.file, c.command, 9000), 0) << c.file;
    HWND w = help_window();
    ASSERT_NE(w, 0) << c.file;
    EXPECT_TRUE(IsWindowVisible(w)) << c.file;
    EXPECT_EQ(shown_text(), c.shown) << c.file;
  }
}

TEST_F(HelpWindowTest, TheWindowIsACaptionedPopupWithReadOnlyText) {
  put("guide.txt", "text");
  ASSERT_NE(WinHelp(0, "GUIDE.TXT", HELP_INDEX, 0), 0);
  HWND w = help_window();
  ASSERT_NE(w, 0);
  EXPECT_EQ(text_of(w), "Help - GUIDE.TXT");
  LONG style = GetWindowLong(w, GWL_STYLE);
  // Compared with the whole mask because WS_CAPTION is made of two bits, and a window with just a
  // border would pass a plain non-zero test.
  EXPECT_EQ(style & WS_POPUP, WS_POPUP);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  HWND text = GetWindow(w, GW_CHILD);
  char cls[16] = {};
  GetClassName(text, cls, sizeof cls);
  EXPECT_STRCASEEQ(cls, "EDIT");
  LONG text_style = GetWindowLong(text, GWL_STYLE);
  EXPECT_EQ(text_style & (ES_MULTILINE | ES_READONLY), ES_MULTILINE | ES_READONLY);
}

TEST_F(HelpWindowTest, ALaterRequestReusesTheWindowAndQuitClosesIt) {
  put("one.txt", "one");
  put("two.txt", "two");
  ASSERT_NE(WinHelp(0, "ONE.TXT", HELP_INDEX, 0), 0);
  HWND first = help_window();
  ASSERT_NE(WinHelp(0, "TWO.TXT", HELP_CONTEXT, 5), 0);
  // The same handle proves reuse; the text and caption checks after it prove that the contents
  // were replaced.
  EXPECT_EQ(help_window(), first);
  EXPECT_EQ(shown_text(), "two");
  EXPECT_EQ(text_of(first), "Help - TWO.TXT");
  EXPECT_NE(WinHelp(0, "TWO.TXT", HELP_QUIT, 0), 0);
  // Quit destroys the window instead of hiding it, and a request after that must be able to open a
  // new one.
  EXPECT_FALSE(IsWindow(first));
  EXPECT_NE(WinHelp(0, "TWO.TXT", HELP_QUIT, 0), 0);  // nothing left to close
  ASSERT_NE(WinHelp(0, "ONE.TXT", HELP_INDEX, 0), 0);
  EXPECT_EQ(shown_text(), "one");
}

// A null name, an empty name and an unknown command each return 0, and none of them may leave a
// window behind.
TEST_F(HelpWindowTest, RequestsWithoutAFileOrCommandFail) {
  EXPECT_EQ(WinHelp(0, nullptr, HELP_INDEX, 0), 0);
  EXPECT_EQ(WinHelp(0, "", HELP_CONTEXT, 1), 0);
  EXPECT_EQ(WinHelp(0, "GUIDE.TXT", 0x7777, 0), 0);
  EXPECT_EQ(help_window(), 0);
}

// Neither file exists, yet each request is logged with its full path, command number and data. The
// trace doubles backslashes inside quotes, hence four in the C++ literals for each one in the
// path.
TEST_F(HelpWindowTest, EachRequestIsTraced) {
  WinHelp(0, "OAGUIDE.HLP", HELP_INDEX, 0);
  WinHelp(0, "CONTROL.HLP", HELP_CONTEXT, 9000);
  WinHelp(0, "CONTROL.HLP", HELP_QUIT, 0);
  std::string trace = trace_text();
  for (const char *line : {"help file=\"C:\\\\WINDOWS\\\\OAGUIDE.HLP\" command=3 data=0",
                           "help file=\"C:\\\\WINDOWS\\\\CONTROL.HLP\" command=1 data=9000",
                           "help file=\"C:\\\\WINDOWS\\\\CONTROL.HLP\" command=2 data=0"})
    EXPECT_NE(trace.find(line), std::string::npos) << line << "\nin:\n" << trace;
}

}  // namespace
