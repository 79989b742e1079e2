// A modal dialog's life: its start and end as the owner and the dialog see
// them, nesting, the owner's timer, WM_QUIT, and templates that fail.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/dialog_fixture.h"

namespace dlgtest {
namespace {

// Ends the dialog with the id of whatever button is clicked.
BOOL end_on_click(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A field's notifications arrive as WM_COMMAND too, with their code in the high word of lParam,
  // so the code is tested before wParam is taken for a button id.
  if (msg == WM_COMMAND && HIWORD(lParam) == BN_CLICKED) {
    // The cast reads the low 16 bits as a signed number, so an id of 0xFFFF would end the dialog
    // with -1.
    EndDialog(dlg, static_cast<int16_t>(wParam));
    return TRUE;
  }
  return FALSE;
}

class ModalDialogTest : public DialogTest {};

// The dialog's handler and the owner's window procedure write into one event list, which is what
// lets this test check the order of messages across both windows.
TEST_F(ModalDialogTest, StartAndEndReachTheOwnerAndTheDialogInOrder) {
  HWND owner = make_owner();
  ASSERT_TRUE(owner);
  // This comes after make_owner, because note_only also empties the list: what the owner was sent
  // while it was made must not stand before its WM_ENABLE(0).
  note_only({WM_ENABLE, WM_INITDIALOG, WM_SHOWWINDOW, WM_NCACTIVATE, WM_ACTIVATE, WM_COMMAND, WM_DESTROY});
  // Starts as true, so the check below also fails if WM_INITDIALOG never comes.
  bool owner_enabled_inside = true;
  script("key Esc\n");
  int result = run_dialog(IDD_BASIC, owner, [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
    // WM_INITDIALOG names the first tab stop by its id here; of the
    // commands only the buttons' count.
    if (msg != WM_COMMAND || HIWORD(lParam) == BN_CLICKED)
      note("dlg", msg, msg == WM_INITDIALOG ? static_cast<WPARAM>(GetDlgCtrlID(static_cast<HWND>(wParam))) : wParam);
    // Read here, before the dialog is shown, to prove that the owner is disabled before the dialog
    // procedure first gets to work.
    if (msg == WM_INITDIALOG) owner_enabled_inside = IsWindowEnabled(owner);
    return end_on_click(dlg, msg, wParam, lParam);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(owner_enabled_inside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  // In brackets stands the noted wParam: 11 is IDC_NAME, the 2 of WM_COMMAND is IDCANCEL, and for
  // the show, enable and activation messages 1 means on and 0 off.
  std::vector<std::string> want = {
      "owner:WM_ENABLE(0)",
      "dlg:WM_INITDIALOG(11)",
      // The loop shows the dialog, which takes the activation.
      "dlg:WM_SHOWWINDOW(1)",
      "owner:WM_NCACTIVATE(0)",
      "owner:WM_ACTIVATE(0)",
      "dlg:WM_NCACTIVATE(1)",
      "dlg:WM_ACTIVATE(1)",
      // Esc: EndDialog hides the dialog and the owner gets the activation
      // back; then it is enabled and the dialog goes.
      "dlg:WM_COMMAND(2)",
      "dlg:WM_SHOWWINDOW(0)",
      "dlg:WM_NCACTIVATE(0)",
      "dlg:WM_ACTIVATE(0)",
      "owner:WM_NCACTIVATE(1)",
      "owner:WM_ACTIVATE(1)",
      "owner:WM_ENABLE(1)",
      "dlg:WM_DESTROY(0)",
  };
  EXPECT_EQ(events(), want);
}

TEST_F(ModalDialogTest, TheFontComesBeforeWmInitDialogAndTheFocusAfterIt) {
  HWND owner = make_owner();
  note_only({WM_SETFONT, WM_INITDIALOG, WM_SETFOCUS});
  script("key Esc\n");
  int focus_at_cancel = 0;
  run_dialog(IDD_BASIC, owner, [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
    // The wParam of WM_SETFONT is a font handle whose value the test can't know, so a fixed 1 is
    // noted for it and 0 for the others.
    note("dlg", msg, msg == WM_SETFONT ? 1 : 0);
    // The focus is read when Esc arrives as IDCANCEL. By then it must be on the name field,
    // although the handler answered WM_INITDIALOG with FALSE and set no focus itself.
    if (msg == WM_COMMAND && wParam == IDCANCEL) focus_at_cancel = focus_id();
    return end_on_click(dlg, msg, wParam, lParam);
  });
  // An ASSERT, since the next lines index the list. More events may follow the first two, so the
  // size is not pinned down.
  ASSERT_GE(events().size(), 2u);
  EXPECT_EQ(events()[0], "dlg:WM_SETFONT(1)");
  EXPECT_EQ(events()[1], "dlg:WM_INITDIALOG(0)");
  EXPECT_EQ(focus_at_cancel, IDC_NAME);
}

TEST_F(ModalDialogTest, TheAnswerIsWhatEndDialogWasGiven) {
  // Each way out is paired with the id it must answer: Enter and a click on button 1 give IDOK,
  // while Esc, button 2 and Alt+F4, which belongs to no button, give IDCANCEL.
  struct Case {
    const char *steps;
    int result;
  } cases[] = {
      {"key Esc\n", IDCANCEL},
      {"key Enter\n", IDOK},
      {"click 2\n", IDCANCEL},
      {"click 1\n", IDOK},
      {"keydown Alt\nkey F4\nkeyup Alt\n", IDCANCEL},
  };
  HWND owner = make_owner();
  // One owner serves all the rows, so it is checked after each dialog: left disabled by one row,
  // it would carry that state into the next.
  for (const auto &c : cases) {
    script(c.steps);
    EXPECT_EQ(run_dialog(IDD_BASIC, owner, end_on_click), c.result) << c.steps;
    EXPECT_TRUE(IsWindowEnabled(owner)) << c.steps;
  }
}

// No script is set here, because the dialog has to end without any input.
TEST_F(ModalDialogTest, EndDialogDuringWmInitDialogEndsBeforeTheDialogShows) {
  HWND owner = make_owner();
  note_only({WM_SHOWWINDOW});
  int result = run_dialog(IDD_BASIC, owner, [&](HWND dlg, UINT msg, WPARAM, LPARAM) -> BOOL {
    // With 0 noted for every message, a WM_SHOWWINDOW appears as "(0)" whether it shows or hides,
    // so the loop below rejects both kinds.
    note("dlg", msg, 0);
    if (msg == WM_INITDIALOG) EndDialog(dlg, 42);
    return FALSE;
  });
  EXPECT_EQ(result, 42);
  for (const auto &e : events()) EXPECT_NE(e, "dlg:WM_SHOWWINDOW(0)") << "hidden twice";
  EXPECT_EQ(std::count(events().begin(), events().end(), "dlg:WM_SHOWWINDOW(1)"), 0);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

// Each failure must answer -1, which differs from the 0 of a loop ended by WM_QUIT, and must leave
// the owner enabled and active as if no dialog had been tried.
TEST_F(ModalDialogTest, TemplatesThatCannotBeMadeAnswerMinusOne) {
  HWND owner = make_owner();
  EXPECT_EQ(run_dialog(999, owner), -1) << "no such template";
  EXPECT_EQ(run_dialog(IDD_BROKEN, owner), -1) << "a control of an unknown class";
  EXPECT_EQ(DialogBox(instance(), nullptr, owner, nullptr), -1) << "no template name";
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  // 106 is IDD_BROKEN: its end is traced even though the dialog could not be made.
  EXPECT_NE(trace_text().find("dialog end id=106 result=-1"), std::string::npos) << trace_text();
}

TEST_F(ModalDialogTest, TheTraceNamesTheTemplateTheOwnerAndTheResult) {
  HWND owner = make_owner("Saver");
  // The script runs on across both dialogs: Enter answers the first with 1, Esc the second with 2.
  script("key Enter\nkey Esc\n");
  run_dialog(IDD_BASIC, owner, end_on_click);
  // This template is asked for by name in lower case, and the trace is expected to give the name
  // in upper case. The procedure is passed directly, without the fixture's handler.
  DialogBox(instance(), "systemfont", owner, end_on_click);
  std::string trace = trace_text();
  EXPECT_NE(trace.find("dialog start id=100 owner=\"Saver\""), std::string::npos) << trace;
  EXPECT_NE(trace.find("dialog end id=100 result=1"), std::string::npos) << trace;
  EXPECT_NE(trace.find("dialog start name=\"SYSTEMFONT\""), std::string::npos) << trace;
  EXPECT_NE(trace.find("result=2"), std::string::npos) << trace;
}

TEST_F(ModalDialogTest, ADialogOverADialogDisablesTheOneBelowAndGivesItBackTheActivation) {
  HWND owner = make_owner();
  bool outer_enabled_in_inner = true, owner_enabled_in_inner = true;
  HWND active_after_inner = 0, outer = 0;
  int inner_result = 0;
  // Enter on the outer dialog opens the inner one; Esc ends each in turn.
  script("key Enter\nkey Esc\nkey Esc\n");
  int result = run_dialog(IDD_BASIC, owner, [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
    if (msg == WM_INITDIALOG) outer = dlg;
    if (msg == WM_COMMAND && wParam == IDOK) {
      // The inner dialog runs its whole loop inside the outer one's WM_COMMAND, so the lines after
      // this call see the state just as the inner one has ended.
      inner_result = run_dialog(IDD_TWO_FIELDS, dlg, [&](HWND inner, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_INITDIALOG) {
          outer_enabled_in_inner = IsWindowEnabled(outer);
          owner_enabled_in_inner = IsWindowEnabled(owner);
        }
        return end_on_click(inner, m, w, l);
      });
      active_after_inner = GetActiveWindow();
      // Returning here keeps IDOK from end_on_click, which would end the outer dialog. It stays up
      // for the second Esc, and so its result is IDCANCEL.
      return TRUE;
    }
    return end_on_click(dlg, msg, wParam, lParam);
  });
  EXPECT_EQ(inner_result, IDCANCEL);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(outer_enabled_in_inner);
  EXPECT_FALSE(owner_enabled_in_inner);
  EXPECT_EQ(active_after_inner, outer);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(ModalDialogTest, ADialogThatRefusesToLoseTheActivationStillLetsItsInnerDialogHaveIt) {
  HWND owner = make_owner();
  HWND other = make_owner("Other");
  // Puts the other window at 700 to 900 across and 500 to 700 down, so that a click at 750, 550
  // hits it and misses the owner, which covers 640 by 480 from the corner.
  MoveWindow(other, 700, 500, 200, 200, TRUE);
  // The window made last took the activation, so the owner gets it back before the dialog starts.
  SetActiveWindow(owner);
  bool inner_open = false;
  HWND outer = 0, inner = 0, active_in_outer = 0, active_in_inner = 0, active_after_inner = 0;
  // Each dialog keeps the activation from the window clicked; both claim
  // their deactivation, the outer one only while the inner is not up.
  auto refuses = [](UINT msg, WPARAM wParam, bool unless) {
    // Both messages carry a wParam of 0 when the window loses the activation. TRUE from a dialog
    // procedure claims the message, so the default dialog handling does not act on it.
    return (msg == WM_NCACTIVATE || msg == WM_ACTIVATE) && !wParam && !unless;
  };
  // The first click tries to take the activation from the outer dialog and Enter opens the inner
  // one; the second click tries the same on the inner one and Enter ends it. The outer dialog then
  // ends itself.
  script("click 750 550\nkey Enter\nclick 750 550\nkey Enter\n");
  int result = run_dialog(IDD_BASIC, owner, [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> BOOL {
    if (msg == WM_INITDIALOG) outer = dlg;
    if (refuses(msg, wParam, inner_open)) return TRUE;
    if (msg != WM_COMMAND || wParam != IDOK) return FALSE;
    active_in_outer = GetActiveWindow();
    // Set before the inner dialog is made, because its opening deactivates the outer one, which
    // must let go this once. It is cleared as soon as the inner dialog has returned.
    inner_open = true;
    run_dialog(IDD_TWO_FIELDS, dlg, [&](HWND d, UINT m, WPARAM w, LPARAM) -> BOOL {
      if (m == WM_INITDIALOG) inner = d;
      // The inner dialog refuses without exception, even while it ends, and the outer one must
      // still get the activation back.
      if (refuses(m, w, false)) return TRUE;
      if (m == WM_COMMAND && w == IDOK) {
        active_in_inner = GetActiveWindow();
        EndDialog(d, IDOK);
      }
      return FALSE;
    });
    inner_open = false;
    active_after_inner = GetActiveWindow();
    // 7 is no button's id here, so the result can come from this call alone.
    EndDialog(dlg, 7);
    return TRUE;
  });
  EXPECT_EQ(result, 7);
  EXPECT_EQ(active_in_outer, outer);
  EXPECT_EQ(active_in_inner, inner);
  EXPECT_EQ(active_after_inner, outer);
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(ModalDialogTest, TheOwnersTimerKeepsTickingWhileTheDialogIsUp) {
  HWND owner = make_owner();
  note_only({WM_TIMER});
  ASSERT_TRUE(SetTimer(owner, 7, 100, nullptr));
  script("wait 1000\nkey Esc\n");
  int ticks_inside = 0;
  run_dialog(IDD_BASIC, owner, [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
    // Nothing but WM_TIMER passes the filter, so the length of the list is the number of ticks so
    // far.
    if (msg == WM_COMMAND) ticks_inside = static_cast<int>(events().size());
    return end_on_click(dlg, msg, wParam, lParam);
  });
  KillTimer(owner, 7);
  // A tick each 100 ms makes about ten in the 1000 ms wait; asking for five leaves room for
  // timing.
  EXPECT_GE(ticks_inside, 5);
  // A failed EXPECT does not stop the test, and front() on an empty list is undefined.
  if (!events().empty()) {
    EXPECT_EQ(events().front(), "owner:WM_TIMER(7)");
  }
}

TEST_F(ModalDialogTest, WmQuitEndsTheLoopAndIsPostedAgainForTheLoopOutside) {
  HWND owner = make_owner();
  int result = run_dialog(IDD_BASIC, owner, [&](HWND, UINT msg, WPARAM, LPARAM) -> BOOL {
    // 7 is the exit code. It must not become the dialog's result, which is 0 as EndDialog was
    // never called, but has to travel on in the wParam of the WM_QUIT posted again.
    if (msg == WM_INITDIALOG) PostQuitMessage(7);
    return FALSE;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(IsWindowEnabled(owner));
  MSG m{};
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 7);
}

TEST_F(ModalDialogTest, TheOwnerStaysDisabledWhenItWasDisabledBefore) {
  HWND owner = make_owner();
  // The dialog may give back just what it took: an owner that was disabled beforehand must not
  // come out enabled.
  EnableWindow(owner, FALSE);
  script("key Esc\n");
  run_dialog(IDD_BASIC, owner, end_on_click);
  EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST_F(ModalDialogTest, TheEnteredTextOfAPasswordFieldNeverReachesTheTrace) {
  HWND owner = make_owner();
  script("key Tab\ntype hunter2\nkey Enter\n");
  char typed[32] = {};
  int result = run_dialog(IDD_TWO_FIELDS, owner, [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
    // The text is read while the controls still exist. Finding it here proves that the typing
    // arrived, without which its absence from the trace would mean nothing.
    if (msg == WM_COMMAND && wParam == IDOK) GetDlgItemText(dlg, IDC_SECOND, typed, sizeof typed);
    return end_on_click(dlg, msg, wParam, lParam);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_STREQ(typed, "hunter2");
  EXPECT_EQ(trace_text().find("hunter2"), std::string::npos);
}

}  // namespace
}  // namespace dlgtest
