// Where the focus goes after WM_INITDIALOG: nonzero puts it on the first tab
// stop, zero leaves it where the dialog procedure put it.
#include <gtest/gtest.h>

#include "support/dialog_fixture.h"

namespace dlgtest {
namespace {

// Checks which control holds the focus after a dialog starts and after it becomes active again.
// The modal cases read the focus from inside the dialog procedure when a scripted Esc arrives as
// IDCANCEL; the modeless ones ask directly once the dialog exists.
class InitFocusTest : public DialogTest {};

TEST_F(InitFocusTest, TheAnswerToWmInitDialogChoosesTheFirstFocus) {
  struct Case {
    const char *name;
    bool set_second;
    BOOL answer;
    int focus;
  } cases[] = {
      {"nonzero", false, TRUE, IDC_FIRST},
      {"zero after SetFocus", true, FALSE, IDC_SECOND},
      {"nonzero after SetFocus", true, TRUE, IDC_FIRST},
      {"zero without SetFocus", false, FALSE, IDC_FIRST},
  };
  HWND owner = make_owner();
  for (const auto &c : cases) {
    // Stays -1 if the dialog ends without passing through IDCANCEL, which matches no control.
    int focus = -1;
    HWND first_tab = 0;
    // Queued beforehand, because run_dialog does not return until the dialog has ended.
    script("key Esc\n");
    run_dialog(IDD_TWO_FIELDS, owner, [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> BOOL {
      if (msg == WM_INITDIALOG) {
        first_tab = static_cast<HWND>(wParam);
        EXPECT_EQ(first_tab, GetDlgItem(dlg, IDC_FIRST)) << c.name;
        if (c.set_second) SetFocus(GetDlgItem(dlg, IDC_SECOND));
        return c.answer;
      }
      if (msg == WM_COMMAND && wParam == IDCANCEL) {
        // Read before EndDialog, while the dialog still has the focus.
        focus = focus_id();
        EndDialog(dlg, 0);
        return TRUE;
      }
      return FALSE;
    });
    EXPECT_EQ(focus, c.focus) << c.name;
  }
}

TEST_F(InitFocusTest, AShownTemplateIsVisibleWithItsFocusSetWhenCreateDialogReturns) {
  HWND dlg = make_dialog(IDD_SHOWN, 0);
  ASSERT_TRUE(dlg);
  EXPECT_TRUE(IsWindowVisible(dlg));
  EXPECT_EQ(GetActiveWindow(), dlg);
  EXPECT_EQ(focus_id(), IDOK);
  HWND hidden = make_dialog(IDD_TWO_FIELDS, 0);
  EXPECT_FALSE(IsWindowVisible(hidden));
  // Creating a dialog that is not shown must leave the activation with the earlier one.
  EXPECT_EQ(GetActiveWindow(), dlg);
}

TEST_F(InitFocusTest, TheFocusComesBackWithTheActivation) {
  HWND dlg = make_dialog(IDD_TWO_FIELDS, 0);
  ShowWindow(dlg, SW_SHOWNORMAL);
  SetFocus(GetDlgItem(dlg, IDC_SECOND));
  HWND other = make_owner("Other");
  // The test means something only if the new window has really taken the activation from the
  // dialog.
  ASSERT_EQ(GetActiveWindow(), other);
  SetActiveWindow(dlg);
  EXPECT_EQ(focus_id(), IDC_SECOND);
}

}  // namespace
}  // namespace dlgtest
