// DefDlgProc: what it answers for a dialog procedure that handled a message,
// and its own handling of what the procedure left.
#include <gtest/gtest.h>

#include "support/dialog_fixture.h"

namespace dlgtest {
namespace {

// Checks DefDlgProc through real dialogs: a test builds one from a template, often with a lambda
// as its dialog procedure, sends it messages and compares the answers or the state left behind.
// The procedure's BOOL says whether it handled a message, and DWL_MSGRESULT carries the answer if
// it did. Where a message is posted rather than sent, pump() has to run before its effect can be
// seen.
class DefDlgProcTest : public DialogTest {};

TEST_F(DefDlgProcTest, AHandledMessageAnswersWithDwlMsgResult) {
  const UINT kAsk = WM_USER + 50;
  HWND dlg = make_dialog(IDD_BASIC, 0, [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> BOOL {
    if (msg != kAsk) return FALSE;
    // wParam picks the case: 1 sets a result and claims the message, 0 claims it without one, 2
    // declines it.
    if (wParam == 1) SetWindowLong(hwnd, DWL_MSGRESULT, 42);
    return static_cast<BOOL>(wParam != 2);
  });
  ASSERT_TRUE(dlg);
  EXPECT_EQ(SendMessage(dlg, kAsk, 1, 0), 42) << "handled, with a result";
  // Sent after the 42 on purpose: a result left over from the previous message would show up here.
  EXPECT_EQ(SendMessage(dlg, kAsk, 0, 0), 0) << "handled, without one";
  EXPECT_EQ(SendMessage(dlg, kAsk, 2, 0), 0) << "left to the default";
}

TEST_F(DefDlgProcTest, WmCtlColorAnswersWithTheProceduresOwnValue) {
  HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
  HWND dlg = make_dialog(IDD_BASIC, 0, [&](HWND, UINT msg, WPARAM, LPARAM lParam) -> BOOL {
    // WM_CTLCOLOR is an exception to DWL_MSGRESULT: the brush travels in the return value itself,
    // and nothing is stored in the window.
    if (msg == WM_CTLCOLOR && HIWORD(lParam) == CTLCOLOR_STATIC) return static_cast<BOOL>(brush);
    return FALSE;
  });
  HDC dc = GetDC(dlg);
  EXPECT_EQ(SendMessage(dlg, WM_CTLCOLOR, dc, MAKELPARAM(GetDlgItem(dlg, IDC_NAME_LABEL), CTLCOLOR_STATIC)), brush);
  // The procedure answers for static controls only, so the dialog's own background falls to the
  // default brush.
  EXPECT_EQ(SendMessage(dlg, WM_CTLCOLOR, dc, MAKELPARAM(dlg, CTLCOLOR_DLG)), GetSysColorBrush(COLOR_WINDOW));
  ReleaseDC(dlg, dc);
  DestroyWindow(dlg);
  // Deleted only after the window that was handing it out is gone.
  DeleteObject(brush);
}

// A dialog that answers TRUE to losing the activation keeps it: DefDlgProc
// then returns DWL_MSGRESULT, 0, and the window manager takes that as no.
TEST_F(DefDlgProcTest, ClaimingWmNcActivateWithoutAResultKeepsTheActivation) {
  // The second row shows that claiming alone is not enough, since a result of 1 lets the
  // activation go. In the third the procedure returns FALSE, so the default handling answers.
  struct Case {
    const char *name;
    BOOL answer;
    LONG result;
    bool keeps;
  } cases[] = {
      {"claimed", TRUE, 0, true},
      {"claimed with TRUE as the result", TRUE, 1, false},
      {"left to the default", FALSE, 0, false},
  };
  for (const auto &c : cases) {
    HWND dlg = make_dialog(IDD_SHOWN, 0, [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> BOOL {
      if (msg == WM_NCACTIVATE && !wParam) {
        SetWindowLong(hwnd, DWL_MSGRESULT, c.result);
        return c.answer;
      }
      return FALSE;
    });
    // The dialog has to be active to begin with, or the check after the second window appears
    // would prove nothing.
    ASSERT_EQ(GetActiveWindow(), dlg) << c.name;
    HWND other = make_owner("Other");
    EXPECT_EQ(GetActiveWindow() == dlg, c.keeps) << c.name;
    DestroyWindow(other);
    DestroyWindow(dlg);
  }
}

TEST_F(DefDlgProcTest, WmCloseBecomesTheCancelButtonsCommand) {
  LPARAM cancel = -1;
  HWND dlg = make_dialog(IDD_BASIC, 0, [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
    if (msg == WM_COMMAND && wParam == IDCANCEL) cancel = lParam;
    return FALSE;
  });
  SendMessage(dlg, WM_CLOSE, 0, 0);
  // Checked before pump(): the command is still in the queue, so cancel keeps its starting value.
  EXPECT_EQ(cancel, -1) << "posted, not sent";
  pump();
  EXPECT_EQ(cancel, MAKELPARAM(GetDlgItem(dlg, IDCANCEL), BN_CLICKED));
  // The procedure only noted the command and returned FALSE, so nothing has ended the dialog.
  EXPECT_TRUE(IsWindow(dlg));

  // A disabled Cancel button keeps the dialog from closing.
  cancel = -1;
  // With cancel reset above, a command that still came through would overwrite the -1.
  EnableWindow(GetDlgItem(dlg, IDCANCEL), FALSE);
  SendMessage(dlg, WM_CLOSE, 0, 0);
  pump();
  EXPECT_EQ(cancel, -1);
}

TEST_F(DefDlgProcTest, TheDefaultIdComesFromTheTemplatesDefaultButton) {
  HWND basic = make_dialog(IDD_BASIC, 0);
  // The low word is the button's id and the high word, DC_HASDEFID, says that there is one; a
  // dialog without a default button answers plain 0, as below.
  EXPECT_EQ(SendMessage(basic, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  HWND none = make_dialog(IDD_NO_DEFAULT, 0);
  EXPECT_EQ(SendMessage(none, DM_GETDEFID, 0, 0), 0);
  // The button that was the default loses the look to the new one.
  SendMessage(basic, DM_SETDEFID, IDCANCEL, 0);
  // WM_GETDLGCODE asks each button which kind it is now, so both sides of the change are seen:
  // Cancel gained the default style and OK lost it.
  EXPECT_TRUE(SendDlgItemMessage(basic, IDCANCEL, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
  EXPECT_TRUE(SendDlgItemMessage(basic, IDOK, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
}

TEST_F(DefDlgProcTest, WmNextDlgCtlMovesTheFocus) {
  HWND dlg = make_dialog(IDD_KEYBOARD, 0);
  ShowWindow(dlg, SW_SHOWNORMAL);
  ASSERT_EQ(focus_id(), IDC_FIELD);
  // With lParam 0, wParam is a direction: 0 moves to the next control, anything else to the
  // previous one. With lParam TRUE, as in the last call, wParam is the window to focus.
  SendMessage(dlg, WM_NEXTDLGCTL, 0, 0);
  EXPECT_EQ(focus_id(), IDC_CHECK);
  SendMessage(dlg, WM_NEXTDLGCTL, 1, 0);
  EXPECT_EQ(focus_id(), IDC_FIELD);
  SendMessage(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, IDCANCEL), TRUE);
  EXPECT_EQ(focus_id(), IDCANCEL);
}

TEST_F(DefDlgProcTest, AWindowOfTheDialogClassWorksWithoutATemplate) {
  // Created straight from the class name, so there is no template, no dialog procedure and no
  // control inside.
  HWND dlg = CreateWindow("#32770", "Plain", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 60, 0, 0, 0, nullptr);
  ASSERT_TRUE(dlg);
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), 0);
  // The extra window bytes are there even so, and a value stored in them reads back.
  SetWindowLong(dlg, DWL_MSGRESULT, 5);
  EXPECT_EQ(GetWindowLong(dlg, DWL_MSGRESULT), 5);
  EXPECT_EQ(SendMessage(dlg, WM_CLOSE, 0, 0), 0);
  // Lets anything WM_CLOSE may have posted arrive before checking that the window is still there.
  pump();
  EXPECT_TRUE(IsWindow(dlg));
}

}  // namespace
}  // namespace dlgtest
