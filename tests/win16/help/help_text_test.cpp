/*
 * Checks two helpers behind the help window: turning a host file's bytes into text for an edit
 * control, and turning a help file's name into a DOS path. Both tests walk a table of inputs and
 * expected results.
 */
#include <gtest/gtest.h>

#include <string>

#include "dos/machine.h"
#include "help/help_text.h"
#include "support/headless_system.h"

namespace {

// Bare line feeds become CR LF while existing pairs stay single. Characters the ANSI set lacks
// become "?", and bytes that are not UTF-8 pass unchanged. Control characters such as NUL or bell
// make the input count as binary, with nothing to show.
TEST(HelpText, HostTextIsMadeReadyForTheEditControl) {
  struct Case {
    std::string bytes;
    bool is_text;
    std::string shown;
  } cases[] = {
      {"one\ntwo\n", true, "one\r\ntwo\r\n"},
      {"one\r\ntwo", true, "one\r\ntwo"},
      {"\n\n", true, "\r\n\r\n"},
      {"tab\there\f", true, "tab\there\f"},
      {"caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D", true, "caf\xE9 \x93quoted\x94"},  // UTF-8 into the ANSI set
      {"\xE2\x82\xAC and \xE4\xB8\xAD", true, "\x80 and ?"},
      {"caf\xE9", true, "caf\xE9"},  // not UTF-8: already ANSI
      {"", true, ""},
      {std::string("?_\x03\0binary", 10), false, ""},
      {"bell\a", false, ""},
  };
  for (const auto &c : cases) {
    // Starts as the opposite of the expected answer, so a call that never sets it fails.
    bool is_text = !c.is_text;
    EXPECT_EQ(win16::to_edit_text(c.bytes, is_text), c.shown) << c.bytes;
    EXPECT_EQ(is_text, c.is_text) << c.bytes;
  }
}

using HelpFileTest = test::HeadlessSystemTest;

// Only a name with neither drive nor folder gets the Windows directory put in front; even
// "E:oabrowse.hlp", which has a drive but no backslash, stays as it is.
TEST_F(HelpFileTest, ABareNameLiesInTheWindowsDirectory) {
  struct Case {
    const char *file;
    const char *path;
  } cases[] = {
      {"OAGUIDE.HLP", "C:\\WINDOWS\\OAGUIDE.HLP"},
      {"control.hlp", "C:\\WINDOWS\\control.hlp"},
      {"E:\\oabrowse.hlp", "E:\\oabrowse.hlp"},
      {"E:oabrowse.hlp", "E:oabrowse.hlp"},
      {"HELP\\X.HLP", "HELP\\X.HLP"},
  };
  for (const auto &c : cases) EXPECT_EQ(win16::help_file_path(system().machine(), c.file), c.path) << c.file;
}

}  // namespace
