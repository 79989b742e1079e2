// The dialog manager's keyboard: the tab order, groups, Enter and Esc, and
// mnemonics, on a modeless dialog driven by the scripted user.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/dialog_fixture.h"

namespace dlgtest {
namespace {

// Notes the clicks the dialog is told of as "dlg:WM_COMMAND(id)"; the
// edits' notifications are left out.
BOOL note_commands(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && HIWORD(lParam) == BN_CLICKED) note("dlg", msg, wParam);
  return FALSE;
}

class DialogKeyboardTest : public DialogTest {
 protected:
  // A fresh, shown dialog that has handled the steps.
  HWND run(int id, const std::string &steps, Handler handler = note_commands) {
    HWND dlg = make_dialog(id, 0, std::move(handler));
    EXPECT_TRUE(dlg);
    ShowWindow(dlg, SW_SHOWNORMAL);
    script(steps);
    run_script_on(dlg);
    return dlg;
  }
  void finish(HWND dlg) {
    DestroyWindow(dlg);
    events().clear();
  }
};

TEST_F(DialogKeyboardTest, TabAndShiftTabFollowTheTabStopsInTemplateOrder) {
  struct Case {
    const char *steps;
    int focus;
  } cases[] = {
      {"", IDC_FIELD},
      {"key Tab\n", IDC_CHECK},
      {"key Tab\nkey Tab\n", IDC_RADIO1},
      {"key Tab\nkey Tab\nkey Tab\n", IDC_APPLY},
      {"key Tab\nkey Tab\nkey Tab\nkey Tab\n", IDOK},
      {"key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n", IDCANCEL},
      // Past the disabled and the hidden button, back to the start.
      {"key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n", IDC_FIELD},
      {"keydown Shift\nkey Tab\nkeyup Shift\n", IDCANCEL},
      {"keydown Shift\nkey Tab\nkey Tab\nkeyup Shift\n", IDOK},
  };
  for (const auto &c : cases) {
    HWND dlg = run(IDD_KEYBOARD, c.steps);
    EXPECT_EQ(focus_id(), c.focus) << c.steps;
    finish(dlg);
  }
}

TEST_F(DialogKeyboardTest, ArrowsMoveWithinAGroupAndWrapAroundIt) {
  struct Case {
    const char *steps;
    int focus;
  } cases[] = {
      {"key Tab\nkey Tab\nkey Down\n", IDC_RADIO2},
      {"key Tab\nkey Tab\nkey Right\nkey Right\n", IDC_RADIO3},
      {"key Tab\nkey Tab\nkey Down\nkey Down\nkey Down\n", IDC_RADIO1},
      {"key Tab\nkey Tab\nkey Up\n", IDC_RADIO3},
      // The buttons' group skips the disabled and the hidden one.
      {"key Tab\nkey Tab\nkey Tab\nkey Left\n", IDCANCEL},
      {"key Tab\nkey Tab\nkey Tab\nkey Right\n", IDOK},
      // The edit keeps the arrows for itself.
      {"key Down\n", IDC_FIELD},
  };
  for (const auto &c : cases) {
    HWND dlg = run(IDD_KEYBOARD, c.steps);
    EXPECT_EQ(focus_id(), c.focus) << c.steps;
    finish(dlg);
  }
}

TEST_F(DialogKeyboardTest, TabbingIntoAnEditSelectsAllItsText) {
  HWND dlg = run(IDD_KEYBOARD, "type abc\nkey Tab\nkeydown Shift\nkey Tab\nkeyup Shift\n");
  ASSERT_EQ(focus_id(), IDC_FIELD);
  DWORD sel = static_cast<DWORD>(SendDlgItemMessage(dlg, IDC_FIELD, EM_GETSEL, 0, 0));
  EXPECT_EQ(LOWORD(sel), 0);
  EXPECT_EQ(HIWORD(sel), 3);
  finish(dlg);
}

TEST_F(DialogKeyboardTest, TheFocusedPushButtonTakesTheDefaultLook) {
  auto is_default = [](HWND dlg, int id) {
    return (SendDlgItemMessage(dlg, id, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
  };
  struct Case {
    const char *steps;
    int looks_default;
  } cases[] = {
      {"", IDOK},
      {"key Tab\nkey Tab\nkey Tab\n", IDC_APPLY},
      {"key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n", IDCANCEL},
      // Off the buttons the default button has it again.
      {"key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n", IDOK},
  };
  for (const auto &c : cases) {
    HWND dlg = run(IDD_KEYBOARD, c.steps);
    for (int id : {IDC_APPLY, IDOK, IDCANCEL})
      EXPECT_EQ(is_default(dlg, id), id == c.looks_default) << c.steps << " button " << id;
    finish(dlg);
  }
}

TEST_F(DialogKeyboardTest, EnterAndEscSendTheirCommands) {
  struct Case {
    int dialog;
    const char *steps;
    const char *command;
  } cases[] = {
      {IDD_KEYBOARD, "key Enter\n", "dlg:WM_COMMAND(1)"},
      {IDD_KEYBOARD, "key Tab\nkey Tab\nkey Tab\nkey Enter\n", "dlg:WM_COMMAND(206)"},
      {IDD_KEYBOARD, "key Esc\n", "dlg:WM_COMMAND(2)"},
      // Without a default button Enter still means OK.
      {IDD_NO_DEFAULT, "key Enter\n", "dlg:WM_COMMAND(1)"},
  };
  for (const auto &c : cases) {
    HWND dlg = run(c.dialog, c.steps);
    EXPECT_EQ(events(), std::vector<std::string>{c.command}) << c.steps;
    finish(dlg);
  }
}

TEST_F(DialogKeyboardTest, EnterAndEscNameTheirButtonsInTheCommand) {
  LPARAM enter = 0, esc = 0;
  HWND dlg = run(IDD_BASIC, "key Enter\nkey Esc\n", [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
    if (msg == WM_COMMAND && wParam == IDOK) enter = lParam;
    if (msg == WM_COMMAND && wParam == IDCANCEL) esc = lParam;
    return FALSE;
  });
  EXPECT_EQ(enter, MAKELPARAM(GetDlgItem(dlg, IDOK), BN_CLICKED));
  EXPECT_EQ(esc, MAKELPARAM(GetDlgItem(dlg, IDCANCEL), BN_CLICKED));
  finish(dlg);
}

TEST_F(DialogKeyboardTest, DmSetDefIdChoosesWhatEnterPresses) {
  HWND dlg = make_dialog(IDD_NO_DEFAULT, 0, note_commands);
  ShowWindow(dlg, SW_SHOWNORMAL);
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), 0);
  SendMessage(dlg, DM_SETDEFID, IDC_APPLY, 0);
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDC_APPLY, DC_HASDEFID));
  EXPECT_TRUE(SendDlgItemMessage(dlg, IDC_APPLY, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
  script("key Enter\n");
  run_script_on(dlg);
  EXPECT_EQ(events(), std::vector<std::string>{"dlg:WM_COMMAND(206)"});
  finish(dlg);
}

TEST_F(DialogKeyboardTest, EnterInAMultiLineEditPressesTheDefaultButtonUnlessTheEditWantsIt) {
  struct Case {
    const char *steps;
    int edit;
    int lines;
    std::vector<std::string> commands;
  } cases[] = {
      {"type one\nkey Enter\n", IDC_NOTES, 1, {"dlg:WM_COMMAND(1)"}},
      {"type one\nkeydown Ctrl\nkey Enter\nkeyup Ctrl\ntype two\n", IDC_NOTES, 2, {}},
      {"key Tab\ntype one\nkey Enter\ntype two\n", IDC_LINES, 2, {}},
      // A read-only message field: Enter there answers the dialog with OK.
      {"key Tab\nkey Tab\nkey Enter\n", IDC_MESSAGE, 1, {"dlg:WM_COMMAND(1)"}},
  };
  for (const auto &c : cases) {
    HWND dlg = run(IDD_MULTILINE, c.steps);
    EXPECT_EQ(focus_id(), c.edit) << c.steps;
    EXPECT_EQ(SendDlgItemMessage(dlg, c.edit, EM_GETLINECOUNT, 0, 0), c.lines) << c.steps;
    EXPECT_EQ(events(), c.commands) << c.steps;
    finish(dlg);
  }
}

TEST_F(DialogKeyboardTest, TabLeavesAMultiLineEdit) {
  HWND dlg = run(IDD_MULTILINE, "key Tab\ntype one\nkey Tab\n");
  EXPECT_EQ(focus_id(), IDC_MESSAGE);
  finish(dlg);
}

TEST_F(DialogKeyboardTest, AutomaticRadioButtonsAreChosenAsTheKeyboardReachesThem) {
  struct Case {
    const char *steps;
    int checked_before;  // 0: none
    int focus;
    int checked;
    std::vector<std::string> commands;
  } cases[] = {
      // Tab enters the group at its checked button, and leaves the group
      // whole, though every button in it is a tab stop.
      {"key Tab\n", IDC_GREEN, IDC_GREEN, IDC_GREEN, {}},
      {"key Tab\nkey Tab\n", IDC_GREEN, IDOK, IDC_GREEN, {}},
      {"keydown Shift\nkey Tab\nkey Tab\nkey Tab\nkeyup Shift\n", IDC_GREEN, IDC_GREEN, IDC_GREEN, {}},
      {"key Tab\nkeydown Shift\nkey Tab\nkeyup Shift\n", IDC_GREEN, IDC_NAME, IDC_GREEN, {}},
      // The arrows choose the button they move to.
      {"key Tab\nkey Down\n", IDC_GREEN, IDC_BLUE, IDC_BLUE, {"dlg:WM_COMMAND(403)"}},
      {"key Tab\nkey Up\n", IDC_GREEN, IDC_RED, IDC_RED, {"dlg:WM_COMMAND(401)"}},
      {"key Tab\nkey Down\nkey Down\n", IDC_GREEN, IDC_RED, IDC_RED, {"dlg:WM_COMMAND(403)", "dlg:WM_COMMAND(401)"}},
      // In a group where nothing is chosen, the button Tab reaches is.
      {"key Tab\n", 0, IDC_RED, IDC_RED, {"dlg:WM_COMMAND(401)"}},
      // A mnemonic or a click chooses a button once.
      {"keydown Alt\nkey B\nkeyup Alt\n", IDC_GREEN, IDC_BLUE, IDC_BLUE, {"dlg:WM_COMMAND(403)"}},
      {"click 403\n", IDC_GREEN, IDC_BLUE, IDC_BLUE, {"dlg:WM_COMMAND(403)"}},
  };
  for (const auto &c : cases) {
    HWND dlg = make_dialog(IDD_RADIOS, 0, note_commands);
    ASSERT_TRUE(dlg);
    if (c.checked_before) CheckRadioButton(dlg, IDC_RED, IDC_BLUE, c.checked_before);
    ShowWindow(dlg, SW_SHOWNORMAL);
    events().clear();
    script(c.steps);
    run_script_on(dlg);
    EXPECT_EQ(focus_id(), c.focus) << c.steps;
    for (int id : {IDC_RED, IDC_GREEN, IDC_BLUE})
      EXPECT_EQ(IsDlgButtonChecked(dlg, id), id == c.checked ? BST_CHECKED : BST_UNCHECKED) << c.steps << " " << id;
    EXPECT_EQ(events(), c.commands) << c.steps;
    finish(dlg);
  }
}

TEST_F(DialogKeyboardTest, SystemKeysReachTheDialogAsSystemCommandsItMayClaim) {
  struct Case {
    const char *steps;
    bool close_grayed;
    std::vector<std::string> seen;
  } cases[] = {
      // Ctrl+Esc is the task list's, not an Esc that cancels.
      {"keydown Ctrl\nkey Esc\nkeyup Ctrl\n", false, {"F130"}},
      {"keydown Alt\nkey Tab\nkeyup Alt\n", false, {"F040"}},
      {"keydown Shift\nkeydown Alt\nkey Tab\nkeyup Alt\nkeyup Shift\n", false, {"F050"}},
      {"keydown Alt\nkey Esc\nkeyup Alt\n", false, {"F040"}},
      {"keydown Shift\nkeydown Alt\nkey Esc\nkeyup Alt\nkeyup Shift\n", false, {"F050"}},
      // Alt+F4 in the name field is the dialog's Close, greyed or not.
      {"keydown Alt\nkey F4\nkeyup Alt\n", false, {"F060"}},
      {"keydown Alt\nkey F4\nkeyup Alt\n", true, {}},
  };
  HWND owner = make_owner();
  for (const auto &c : cases) {
    std::vector<std::string> seen;
    HWND dlg = make_dialog(IDD_BASIC, owner, [&](HWND, UINT msg, WPARAM wParam, LPARAM) -> BOOL {
      char cmd[8];
      std::snprintf(cmd, sizeof cmd, "%04X", static_cast<unsigned>(wParam));
      if (msg == WM_SYSCOMMAND) seen.push_back(cmd);
      if (msg == WM_COMMAND && wParam == IDCANCEL) seen.push_back("IDCANCEL");
      return msg == WM_SYSCOMMAND;
    });
    ShowWindow(dlg, SW_SHOWNORMAL);
    if (c.close_grayed) EnableMenuItem(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    ASSERT_EQ(focus_id(), IDC_NAME);
    script(c.steps);
    run_script_on(dlg);
    EXPECT_EQ(seen, c.seen) << c.steps;
    EXPECT_EQ(GetActiveWindow(), dlg) << c.steps;
    EXPECT_EQ(trace_text().find("beep"), std::string::npos) << c.steps;
    DestroyWindow(dlg);
  }
}

TEST_F(DialogKeyboardTest, IsDialogMessageTakesOnlyTheDialogsOwnMessages) {
  HWND dlg = make_dialog(IDD_BASIC, 0);
  HWND other = make_owner("Other");
  MSG for_other{other, WM_NULL, 0, 0, 0, {}};
  MSG for_control{GetDlgItem(dlg, IDC_NAME), WM_NULL, 0, 0, 0, {}};
  EXPECT_FALSE(IsDialogMessage(dlg, &for_other));
  EXPECT_TRUE(IsDialogMessage(dlg, &for_control));
  EXPECT_FALSE(IsDialogMessage(dlg, nullptr));
  EXPECT_FALSE(IsDialogMessage(0, &for_control));
}

TEST_F(DialogKeyboardTest, MnemonicsReachTheControlsTheyName) {
  struct Case {
    const char *steps;
    int focus;            // 0: the focus does not matter
    const char *command;  // null: no command
    bool checked;         // the check box afterwards
  } cases[] = {
      {"keydown Alt\nkey A\nkeyup Alt\n", 0, "dlg:WM_COMMAND(206)", false},
      {"keydown Alt\nkey C\nkeyup Alt\n", IDC_CHECK, "dlg:WM_COMMAND(202)", true},
      {"keydown Alt\nkey 2\nkeyup Alt\n", IDC_RADIO2, "dlg:WM_COMMAND(204)", false},
      // A label hands the focus to the field after it.
      {"key Tab\nkeydown Alt\nkey F\nkeyup Alt\n", IDC_FIELD, nullptr, false},
      // Off the edit, a letter alone is a mnemonic.
      {"key Tab\nkey Tab\nkey Tab\nkey C\n", IDC_CHECK, "dlg:WM_COMMAND(202)", true},
      // In the edit it is typed.
      {"key C\n", IDC_FIELD, nullptr, false},
      // Neither the disabled nor the hidden button answers.
      {"keydown Alt\nkey D\nkeyup Alt\nkeydown Alt\nkey H\nkeyup Alt\n", IDC_FIELD, nullptr, false},
  };
  for (const auto &c : cases) {
    HWND dlg = run(IDD_KEYBOARD, c.steps);
    if (c.focus) {
      EXPECT_EQ(focus_id(), c.focus) << c.steps;
    }
    std::vector<std::string> want;
    if (c.command) want.push_back(c.command);
    EXPECT_EQ(events(), want) << c.steps;
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_CHECK) == BST_CHECKED, c.checked) << c.steps;
    finish(dlg);
  }
}

}  // namespace
}  // namespace dlgtest
