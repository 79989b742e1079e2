// The change-password dialog that setup opens. With a password stored the
// old one must be typed first; with none, OK waits for a new one and Cancel
// is the default until then.
#include "password/password_dialogs.h"
#include "password/scramble.h"
#include "playback/shared_strings.h"
#include "resources/resource_ids.h"
#include "shell/shell.h"

int16_t HelpStarted;

static char StoredPassword[PASSWORD_BUFFER];
static HWND oldField, newField, retypeField, okButton;
static HWND oldLabel, newLabel, retypeLabel;

static void EnableNewFields(BOOL enable) {
  EnableWindow(newField, enable);
  EnableWindow(newLabel, enable);
  EnableWindow(retypeField, enable);
  EnableWindow(retypeLabel, enable);
}

static BOOL ChangeInit(HWND hwnd) {
  oldField = GetDlgItem(hwnd, IDC_OLD_PASSWORD);
  newField = GetDlgItem(hwnd, IDC_NEW_PASSWORD);
  retypeField = GetDlgItem(hwnd, IDC_RETYPE_PASSWORD);
  okButton = GetDlgItem(hwnd, IDOK);
  oldLabel = GetDlgItem(hwnd, IDC_OLD_PASSWORD_LABEL);
  newLabel = GetDlgItem(hwnd, IDC_NEW_PASSWORD_LABEL);
  retypeLabel = GetDlgItem(hwnd, IDC_RETYPE_PASSWORD_LABEL);
  PostMessage(oldField, EM_LIMITTEXT, PASSWORD_LENGTH, 0);
  PostMessage(newField, EM_LIMITTEXT, PASSWORD_LENGTH, 0);
  PostMessage(retypeField, EM_LIMITTEXT, PASSWORD_LENGTH, 0);
  GetPrivateProfileString(PasswordSection, PasswordKey, "", StoredPassword, sizeof StoredPassword, IniFileName);
  if (StoredPassword[0]) {
    EnableNewFields(FALSE);
    SetFocus(oldField);
  } else {
    EnableWindow(oldField, FALSE);
    EnableWindow(oldLabel, FALSE);
    SendMessage(hwnd, DM_SETDEFID, IDCANCEL, 0);
    EnableWindow(okButton, FALSE);
    SetFocus(newField);
  }
  return FALSE;
}

static void OldFieldChanged(void) { EnableNewFields(GetWindowTextLength(oldField) > 0); }

static void NewFieldChanged(HWND hwnd) {
  BOOL typed = GetWindowTextLength(newField) > 0;

  if (StoredPassword[0]) {
    EnableWindow(okButton, TRUE);
    return;
  }
  SendMessage(hwnd, DM_SETDEFID, typed ? IDOK : IDCANCEL, 0);
  EnableWindow(okButton, typed);
}

static void QuitHelp(HWND hwnd) {
  if (HelpStarted) WinHelp(hwnd, HelpFileName, HELP_QUIT, 0);
}

static void ChangeHelp(HWND hwnd) {
  HelpStarted = (int16_t)WinHelp(hwnd, HelpFileName, HELP_CONTEXT, CHANGE_PASSWORD_HELP_CONTEXT);
  if (!HelpStarted) MessageBox(hwnd, HelpMemoryText, "Orvanta", MB_OK);
}

static BOOL StoreNewPassword(HWND hwnd, char *newText) {
  EndDialog(hwnd, 1);
  ScramblePassword(newText);
  WritePrivateProfileString(PasswordSection, PasswordKey, newText, IniFileName);
  QuitHelp(hwnd);
  return TRUE;
}

static BOOL ChangeOk(HWND hwnd) {
  char oldText[PASSWORD_BUFFER], newText[PASSWORD_BUFFER], retypeText[PASSWORD_BUFFER];
  BOOL result = FALSE;

  GetWindowText(oldField, oldText, sizeof oldText);
  ScramblePassword(oldText);
  GetWindowText(newField, newText, sizeof newText);
  GetWindowText(retypeField, retypeText, sizeof retypeText);
  if (StoredPassword[0] && lstrcmpi(StoredPassword, oldText) != 0) {
    MessageBox(hwnd, OldWrongText, ChangeCaption, MB_ICONSTOP | MB_OK);
    SetWindowText(newField, "");
    SetWindowText(retypeField, "");
    SetWindowText(oldField, "");
    SetFocus(oldField);
  } else if (lstrcmpi(newText, retypeText) != 0) {
    MessageBox(hwnd, MismatchText, ChangeCaption, MB_ICONSTOP | MB_OK);
    SetWindowText(newField, "");
    SetWindowText(retypeField, "");
    SetFocus(newField);
  } else {
    result = StoreNewPassword(hwnd, newText);
  }
  ClearPasswordBuffer(oldText, sizeof oldText);
  ClearPasswordBuffer(newText, sizeof newText);
  ClearPasswordBuffer(retypeText, sizeof retypeText);
  return result;
}

static BOOL ChangeCommand(HWND hwnd, WPARAM id, UINT code) {
  (void)code;
  switch (id) {
    case IDOK:
      return ChangeOk(hwnd);
    case IDCANCEL:
      EndDialog(hwnd, 0);
      QuitHelp(hwnd);
      return FALSE;
    case IDC_CHANGE_PASSWORD_HELP:
      ChangeHelp(hwnd);
      return FALSE;
    case IDC_OLD_PASSWORD:
      OldFieldChanged();
      return FALSE;
    case IDC_NEW_PASSWORD:
      NewFieldChanged(hwnd);
      return FALSE;
    default:
      // The retype field and the other controls up to the Help button are
      // ignored; later ids are not this dialog's.
      return FALSE;
  }
}

extern "C" BOOL CALLBACK DLGCHANGEPASSWORD(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == helpMessage && helpMessage) {
    ChangeHelp(hwnd);
    return FALSE;
  }
  switch (message) {
    case WM_INITDIALOG:
      return ChangeInit(hwnd);

    case WM_COMMAND:
      return ChangeCommand(hwnd, wParam, HIWORD(lParam));

    case WM_DESTROY:
      ClearPasswordBuffer(StoredPassword, sizeof StoredPassword);
      return FALSE;

    default:
      return FALSE;
  }
}
