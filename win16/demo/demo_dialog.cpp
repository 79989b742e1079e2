#include "demo_dialog.h"

#include <cstdio>

#include "demo_ids.h"

namespace {

// Names and sizes, a tab between them, as a saver's catalogue lists them.
constexpr const char *kAnimations[] = {
    "AURORA.OA\t12.4 MB", "COMET.OA\t3.1 MB", "NEBULA.OA\t8.7 MB",
    "ORBIT.OA\t5.0 MB",   "TIDES.OA\t9.9 MB", "ZENITH.OA\t2.2 MB",
};

void fill_list(HWND dlg) {
  // One stop, in dialog units, for the sizes' column.
  int16_t stops[] = {72};
  SendDlgItemMessage(dlg, IDC_ANIMATIONS, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
  for (const char *line : kAnimations)
    SendDlgItemMessage(dlg, IDC_ANIMATIONS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  SendDlgItemMessage(dlg, IDC_ANIMATIONS, LB_SETCURSEL, 0, 0);
}

void show_selected(HWND dlg) {
  LRESULT index = SendDlgItemMessage(dlg, IDC_ANIMATIONS, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return;
  char line[64] = {};
  SendDlgItemMessage(dlg, IDC_ANIMATIONS, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line));
  char text[128];
  std::snprintf(text, sizeof text, "You chose this animation:\n\n%s", line);
  MessageBox(dlg, text, "Animations", MB_OK | MB_ICONASTERISK);
}

// What the user chose, on standard output; the password only by its length.
void report(HWND dlg) {
  char name[64] = {}, line[64] = {}, password[32] = {};
  GetDlgItemText(dlg, IDC_NAME, name, sizeof name);
  int password_length = GetDlgItemText(dlg, IDC_PASSWORD, password, sizeof password);
  LRESULT index = SendDlgItemMessage(dlg, IDC_ANIMATIONS, LB_GETCURSEL, 0, 0);
  if (index != LB_ERR)
    SendDlgItemMessage(dlg, IDC_ANIMATIONS, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line));
  std::printf("Animation: %s\n", line);
  std::printf("Shuffle: %s, Mute: %s\n", IsDlgButtonChecked(dlg, IDC_SHUFFLE) ? "on" : "off",
              IsDlgButtonChecked(dlg, IDC_MUTE) ? "on" : "off");
  std::printf("Name: %s\n", name);
  std::printf("Password: %d characters\n", password_length);
  std::printf("Notes: %d lines\n", static_cast<int>(SendDlgItemMessage(dlg, IDC_NOTES, EM_GETLINECOUNT, 0, 0)));
}

BOOL on_command(HWND dlg, WPARAM id, WORD code) {
  switch (id) {
    case IDOK:
      report(dlg);
      EndDialog(dlg, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dlg, IDCANCEL);
      return TRUE;
    case IDC_MUTE:
      // A plain check box: the dialog sets its mark.
      if (code == BN_CLICKED) CheckDlgButton(dlg, IDC_MUTE, !IsDlgButtonChecked(dlg, IDC_MUTE));
      return TRUE;
    case IDC_ANIMATIONS:
      if (code == LBN_DBLCLK) show_selected(dlg);
      return TRUE;
    case IDC_ABOUT:
      MessageBox(dlg,
                 "Orvanta's platform layer.\n\nThis dialog comes from a compiled resource script; the layer's "
                 "dialog manager runs it.",
                 "About", MB_OK | MB_ICONASTERISK);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

BOOL CALLBACK DemoDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      SendDlgItemMessage(dlg, IDC_DEMO_ICON, STM_SETICON, LoadIcon(0, IDI_ASTERISK), 0);
      fill_list(dlg);
      CheckDlgButton(dlg, IDC_SHUFFLE, BST_UNCHECKED);
      SetDlgItemText(dlg, IDC_NAME, "Guest");
      return TRUE;
    case WM_COMMAND:
      return on_command(dlg, wParam, HIWORD(lParam));
    default:
      return FALSE;
  }
}
