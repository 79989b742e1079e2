// The change-password dialog in-process: which fields and buttons it
// enables as the user types, where it puts the focus, its boxes, what it
// stores and its help.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "password/password_dialogs.h"
#include "password/scramble.h"
#include "resources/resource_ids.h"
#include "support/program_test.h"

namespace {

// Types into the change-password dialog by script and checks both the path it takes and the value
// it leaves in control.ini. change() runs the dialog while a watcher turns its state into one line
// of text after each command, collected in states. passes_through() then looks for the expected
// lines in order, and stored_now() reads the result back. A test that needs an existing password
// must call stored() before change(), because the dialog looks different without one.
class ChangePasswordTest : public test::ProgramTest {
 protected:
  void stored(const char *scrambled) { WritePrivateProfileString("ScreenSaver", "Password", scrambled, "control.ini"); }
  std::string stored_now() {
    char b[64];
    // The default tells a missing key from an empty one: "(none)" means nothing was ever written,
    // while "" is what removing a password leaves.
    GetPrivateProfileString("ScreenSaver", "Password", "(none)", b, sizeof b, "control.ini");
    return b;
  }
  // One line per state the dialog passes through, repeats left out.
  static std::string state(HWND dlg) {
    // Each field gives two signs, the edit control and then its label, so "new+-" would mean that
    // the label was not enabled along with its field.
    auto on = [&](int id) { return enabled(dlg, id) ? "+" : "-"; };
    int focus = GetDlgCtrlID(GetFocus());
    // The low word of the answer is the default button's identifier; the high word only marks that
    // there is one.
    int def = LOWORD(SendMessage(dlg, DM_GETDEFID, 0, 0));
    return std::string("old") + on(IDC_OLD_PASSWORD) + on(IDC_OLD_PASSWORD_LABEL) + " new" + on(IDC_NEW_PASSWORD) +
           on(IDC_NEW_PASSWORD_LABEL) + " retype" + on(IDC_RETYPE_PASSWORD) + on(IDC_RETYPE_PASSWORD_LABEL) + " ok" +
           on(IDOK) + " default=" + std::to_string(def) + " focus=" + std::to_string(focus) + " [" +
           text(dlg, IDC_OLD_PASSWORD) + "|" + text(dlg, IDC_NEW_PASSWORD) + "|" + text(dlg, IDC_RETYPE_PASSWORD) + "]";
  }
  int change(const std::string &steps) {
    // Clearing first limits the record to this run when a test calls change() more than once.
    states.clear();
    script(steps);
    return run_dialog(IDD_CHANGE_PASSWORD, DLGCHANGEPASSWORD, 0, [this](HWND dlg, UINT msg, WPARAM, LPARAM) {
      if (msg != WM_INITDIALOG && msg != WM_COMMAND) return;
      std::string s = state(dlg);
      // Only neighbouring repeats are dropped, so a state the dialog returns to later appears
      // again.
      if (states.empty() || states.back() != s) states.push_back(s);
    });
  }
  // Whether `want` appears in `states`, in this order.
  ::testing::AssertionResult passes_through(const std::vector<std::string> &want) {
    auto at = states.begin();
    for (const auto &w : want) {
      // The search goes on from the last match, so other states may lie between the expected ones
      // but their order counts.
      at = std::find(at, states.end(), w);
      if (at == states.end()) {
        std::string all;
        for (const auto &s : states) all += "\n  " + s;
        return ::testing::AssertionFailure() << "no state \"" << w << "\" in order among:" << all;
      }
    }
    return ::testing::AssertionSuccess();
  }
  std::vector<std::string> states;
};

// The first character in the old field enables the new ones and deleting it disables them again.
// OK stays enabled throughout, and Cancel leaves the stored value alone.
TEST_F(ChangePasswordTest, WithAPasswordStoredTheNewFieldsWaitForTheOldOne) {
  stored("kiC");
  EXPECT_EQ(change("type a\nkey Backspace\nclick 2\n"), 0);
  EXPECT_TRUE(passes_through({
      "old++ new-- retype-- ok+ default=1 focus=104 [||]",
      "old++ new++ retype++ ok+ default=1 focus=104 [a||]",
      "old++ new-- retype-- ok+ default=1 focus=104 [||]",
  }));
  EXPECT_EQ(stored_now(), "kiC");
}

// With nothing stored the old field is disabled and the focus starts in the new one, 105. OK is
// disabled while that is empty, so the default button moves to Cancel, 2, and back to OK once a
// character is typed.
TEST_F(ChangePasswordTest, WithNoPasswordOkWaitsForANewOneAndCancelIsTheDefault) {
  EXPECT_EQ(change("type x\nkey Backspace\nclick 2\n"), 0);
  EXPECT_TRUE(passes_through({
      "old-- new++ retype++ ok- default=2 focus=105 [||]",
      "old-- new++ retype++ ok+ default=1 focus=105 [|x|]",
      "old-- new++ retype++ ok- default=2 focus=105 [||]",
  }));
  EXPECT_EQ(stored_now(), "(none)");
}

TEST_F(ChangePasswordTest, ANewPasswordIsStoredScrambledAndUpperCased) {
  // The two entries differ only in case and still count as equal.
  EXPECT_EQ(change("type abc\nkey Tab\ntype ABC\nclick 1\n"), 1);
  EXPECT_EQ(stored_now(), "kiC");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ChangePasswordTest, TheRightOldPasswordAndEmptyNewOnesRemoveThePassword) {
  stored("kiC");
  // The old password is also matched without regard to case: AbC fits the stored form of ABC.
  EXPECT_EQ(change("type AbC\nclick 1\n"), 1);
  EXPECT_EQ(stored_now(), "");
}

// Each failed OK shows a box that Enter dismisses, and the dialog stays open for another try.
// After the mismatch the old password is kept, so only the new ones need retyping.
TEST_F(ChangePasswordTest, AWrongOldPasswordEmptiesEveryFieldAndAMismatchTheNewOnes) {
  stored("kiC");
  // Wrong old password, then the right one with differing new ones, then
  // Cancel.
  EXPECT_EQ(change("type abd\nkey Tab\ntype new\nkey Tab\ntype new\nclick 1\nkey Enter\n"
                   "type abc\nkey Tab\ntype one\nkey Tab\ntype two\nclick 1\nkey Enter\nclick 2\n"),
            0);
  EXPECT_TRUE(passes_through({
      "old++ new++ retype++ ok+ default=1 focus=106 [abd|new|new]",
      // Wrong old password: every field emptied, the focus in the old one.
      "old++ new-- retype-- ok+ default=1 focus=104 [||]",
      "old++ new++ retype++ ok+ default=1 focus=106 [abc|one|two]",
      // Mismatch: the new fields emptied, the focus in the new one.
      "old++ new++ retype++ ok+ default=1 focus=105 [abc||]",
  }));
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0],
            "msgbox caption=\"Change Password\" text=\"The value for Old Password is not correct.\\n\\nCheck your "
            "screen-saver password, and then try again.\" buttons=\"OK\" icon=\"stop\"");
  EXPECT_EQ(shown[1],
            "msgbox caption=\"Change Password\" text=\"The values for New Password and Retype New Password do not "
            "match.\\n\\nTry again.\" buttons=\"OK\" icon=\"stop\"");
  EXPECT_EQ(stored_now(), "kiC");
}

// Both fields get 26 letters but hold the first 20, a to t. The two cut texts still match, so OK
// stores them.
TEST_F(ChangePasswordTest, NoFieldTakesMoreThanTwentyCharacters) {
  size_t longest = 0;
  script("type abcdefghijklmnopqrstuvwxyz\nkey Tab\ntype abcdefghijklmnopqrstuvwxyz\nclick 1\n");
  run_dialog(IDD_CHANGE_PASSWORD, DLGCHANGEPASSWORD, 0, [&](HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_COMMAND) longest = std::max(longest, text(dlg, IDC_NEW_PASSWORD).size());
  });
  EXPECT_EQ(longest, 20u);
  std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  // Scrambles in place, turning the upper-case text into the value expected in control.ini.
  ScramblePassword(twenty.data());
  EXPECT_EQ(stored_now(), twenty);
}

TEST_F(ChangePasswordTest, HelpOpensTheSystemHelpAndIsAskedToQuitWhenTheDialogEnds) {
  for (int end : {IDOK, IDCANCEL}) {
    HelpStarted = 0;
    // Removing the key makes both passes start without a password, so the typing goes to the new
    // field.
    WritePrivateProfileString("ScreenSaver", "Password", NULL, "control.ini");
    // Help takes the activation; the user clicks the dialog's caption to
    // come back to it.
    script("type abc\nkey Tab\ntype abc\nclick 109\n");
    run_dialog(IDD_CHANGE_PASSWORD, DLGCHANGEPASSWORD, 0, [&](HWND dlg, UINT msg, WPARAM, LPARAM) {
      if (msg != WM_INITDIALOG) return;
      RECT r;
      GetWindowRect(dlg, &r);
      // The clicks are scripted from inside WM_INITDIALOG because the caption's screen position is
      // known only once the dialog exists.
      script("click " + std::to_string(r.left + 40) + " " + std::to_string(r.top + 8) + "\nclick " +
             std::to_string(end) + "\n");
    });
    std::string t = trace_text();
    EXPECT_NE(t.find("help file=\"C:\\\\WINDOWS\\\\control.hlp\" command=1 data=9000"), std::string::npos) << t;
    // Command 1 opened a help topic; command 2 is the quit request sent as the dialog ends,
    // expected after OK and Cancel alike.
    EXPECT_NE(t.find("help file=\"C:\\\\WINDOWS\\\\control.hlp\" command=2 data=0"), std::string::npos) << end << t;
    EXPECT_NE(HelpStarted, 0);
  }
}

TEST_F(ChangePasswordTest, F1IsTheHelpButton) {
  HOOKPROC previous = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
  // The hook hands keys other than F1 to DefHookProc through previousHook, so it must be set
  // before the dialog runs.
  previousHook = previous;
  HelpStarted = 0;
  script("key F1\n");
  // The script ends with the dialog still open, so the run stops with an exception instead of a
  // result.
  EXPECT_THROW(run_dialog(IDD_CHANGE_PASSWORD, DLGCHANGEPASSWORD, 0, nullptr), test::RunEnded);
  UnhookWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
  EXPECT_NE(trace_text().find("help file=\"C:\\\\WINDOWS\\\\control.hlp\" command=1 data=9000"), std::string::npos)
      << trace_text();
  EXPECT_NE(HelpStarted, 0);
}

}  // namespace
