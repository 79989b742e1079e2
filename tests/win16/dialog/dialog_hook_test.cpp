// The message-filter hooks in the modal loops: they see each message first,
// told which loop it is, and may keep it from going further.
#include <gtest/gtest.h>

#include <set>

#include "support/dialog_fixture.h"

namespace dlgtest {
namespace {

// Runs modal dialogs and message boxes from a script while a WH_MSGFILTER hook listens in their
// loops. note_codes gathers the loop codes it is given in the set behind codes(), while eat_f1
// swallows an F1 press and posts kHelp instead. That state outlives a test, so the fixture resets
// it, and each test removes the hook it installed.
std::set<int> &codes() {
  static std::set<int> c;
  return c;
}
int f1_seen = 0;
const UINT kHelp = WM_USER + 77;

LRESULT CALLBACK note_codes(int code, WPARAM, LPARAM) {
  codes().insert(code);
  return 0;
}

// Takes F1 away from the dialog and asks the dialog for help instead.
LRESULT CALLBACK eat_f1(int code, WPARAM, LPARAM lParam) {
  auto *msg = reinterpret_cast<MSG *>(lParam);
  if (code != MSGF_DIALOGBOX || !msg || msg->message != WM_KEYDOWN || msg->wParam != VK_F1) return 0;
  ++f1_seen;
  // The key message may be addressed to a child control, so climb out of the WS_CHILD windows to
  // the dialog, whose procedure waits for kHelp.
  HWND top = msg->hwnd;
  while (GetWindowLong(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
  PostMessage(top, kHelp, 0, 0);
  // Nonzero claims the message, so the loop does not pass it on.
  return 1;
}

class DialogHookTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    codes().clear();
    f1_seen = 0;
  }
};

TEST_F(DialogHookTest, TheHookIsToldWhichModalLoopRuns) {
  SetWindowsHook(WH_MSGFILTER, note_codes);
  HWND owner = make_owner();
  script("key Esc\n");
  run_dialog(IDD_BASIC, owner, [](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> BOOL {
    if (msg == WM_COMMAND && wParam == IDCANCEL) EndDialog(dlg, 0);
    return FALSE;
  });
  EXPECT_EQ(codes(), std::set<int>{MSGF_DIALOGBOX});

  // Without this the dialog's code would still be in the set and the exact comparison below would
  // fail.
  codes().clear();
  script("key Enter\n");
  MessageBox(owner, "Box", "Hooks", MB_OK);
  EXPECT_EQ(codes(), std::set<int>{MSGF_MESSAGEBOX});
  UnhookWindowsHook(WH_MSGFILTER, note_codes);
}

TEST_F(DialogHookTest, AMessageBoxOverADialogRunsItsOwnLoop) {
  SetWindowsHook(WH_MSGFILTER, note_codes);
  HWND owner = make_owner();
  const UINT kAsk = WM_USER + 5;
  int answer = 0;
  // Enter answers the inner box first; Esc is left for the dialog beneath it.
  script("key Enter\nkey Esc\n");
  run_dialog(IDD_BASIC, owner, [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> BOOL {
    // Posted rather than opened here, so that the box comes up from the dialog's running loop.
    if (msg == WM_INITDIALOG) PostMessage(dlg, kAsk, 0, 0);
    if (msg == kAsk) answer = MessageBox(dlg, "Inside", "Hooks", MB_OKCANCEL);
    if (msg == WM_COMMAND && wParam == IDCANCEL) EndDialog(dlg, 0);
    return FALSE;
  });
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(codes(), (std::set<int>{MSGF_DIALOGBOX, MSGF_MESSAGEBOX}));
  UnhookWindowsHook(WH_MSGFILTER, note_codes);
}

TEST_F(DialogHookTest, AHookThatTakesAMessageKeepsItFromTheDialog) {
  SetWindowsHook(WH_MSGFILTER, eat_f1);
  HWND owner = make_owner();
  script("key F1\n");
  int result = run_dialog(IDD_BASIC, owner, [&](HWND dlg, UINT msg, WPARAM, LPARAM) -> BOOL {
    // The script has no Esc, so the result 42 shows that the hook's kHelp arrived.
    if (msg == kHelp) EndDialog(dlg, 42);
    return FALSE;
  });
  UnhookWindowsHook(WH_MSGFILTER, eat_f1);
  EXPECT_EQ(result, 42);
  EXPECT_EQ(f1_seen, 1);
}

}  // namespace
}  // namespace dlgtest
