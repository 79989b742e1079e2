// Reaching a dialog's controls by id.
#include <cctype>
#include <cstdio>
#include <string>

#include "dialog/dialog_controls.h"
#include "win16.h"

using namespace win16;

namespace {

// Reads an integer as Windows reads one typed into a field: blanks around
// it, an optional minus sign when signed, decimal digits and nothing else.
bool parse_dialog_int(const char *text, bool is_signed, long &value) {
  const char *p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  // A plus sign is accepted as well as a minus. In unsigned mode neither is skipped, so "-5" fails
  // at the digit test below.
  if (is_signed && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  long v = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    v = v * 10 + (*p++ - '0');
    // Checking after each digit keeps v from overflowing however long the text is: it never passes
    // 65535 * 10 + 9.
    if (v > 65535) return false;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return false;
  if (negative) v = -v;
  // The sign is applied first, so "-32768" passes while a signed "32768" fails; unsigned, "40000"
  // is fine.
  if (is_signed ? (v < -32768 || v > 32767) : v > 65535) return false;
  value = v;
  return true;
}

}  // namespace

HWND WINAPI GetDlgItem(HWND hwndDlg, int idControl) {
  // Ids are compared as 16-bit words, so -1 finds the control whose id word is 0xFFFF. With
  // duplicate ids the first in dialog_controls order wins.
  auto id = static_cast<uint16_t>(idControl);
  for (HWND c : dialog_controls(hwndDlg))
    if (GetWindowWord(c, GWW_ID) == id) return c;
  return 0;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  // Sign-extended: an id word of 0xFFFF comes back as -1.
  return static_cast<int16_t>(GetWindowWord(hwnd, GWW_ID));
}

LRESULT WINAPI SendDlgItemMessage(HWND hwndDlg, int idDlgItem, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(hwndDlg, idDlgItem);
  // A missing control answers 0, the same as a control that returns 0 itself.
  return c ? SendMessage(c, uMsg, wParam, lParam) : 0;
}

void WINAPI CheckDlgButton(HWND hwndDlg, int idButton, UINT uCheck) {
  SendDlgItemMessage(hwndDlg, idButton, BM_SETCHECK, uCheck, 0);
}

UINT WINAPI IsDlgButtonChecked(HWND hwndDlg, int idButton) {
  return static_cast<UINT>(SendDlgItemMessage(hwndDlg, idButton, BM_GETCHECK, 0, 0));
}

void WINAPI CheckRadioButton(HWND hwndDlg, int idFirst, int idLast, int idCheck) {
  for (HWND c : dialog_controls(hwndDlg)) {
    int id = GetDlgCtrlID(c);
    // Each control in the range gets the message, so checking one clears the rest; an idCheck
    // outside the range clears them all.
    if (id >= idFirst && id <= idLast) SendMessage(c, BM_SETCHECK, id == idCheck ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

void WINAPI SetDlgItemText(HWND hwndDlg, int idControl, LPCSTR lpsz) {
  SendDlgItemMessage(hwndDlg, idControl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpsz ? lpsz : ""));
}

int WINAPI GetDlgItemText(HWND hwndDlg, int idControl, LPSTR lpsz, int cbMax) {
  if (!lpsz || cbMax <= 0) return 0;
  HWND c = GetDlgItem(hwndDlg, idControl);
  if (!c) {
    // The buffer is emptied so that the caller never reads stale text for a missing control.
    lpsz[0] = '\0';
    return 0;
  }
  return static_cast<int>(SendMessage(c, WM_GETTEXT, static_cast<WPARAM>(cbMax), reinterpret_cast<LPARAM>(lpsz)));
}

void WINAPI SetDlgItemInt(HWND hwndDlg, int idControl, UINT uValue, BOOL fSigned) {
  char text[8];
  if (fSigned) {
    // Only the low 16 bits count here: 0xFFFF is written as "-1".
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<int16_t>(uValue)));
  } else {
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(uValue));
  }
  SetDlgItemText(hwndDlg, idControl, text);
}

UINT WINAPI GetDlgItemInt(HWND hwndDlg, int idControl, BOOL *lpfTranslated, BOOL fSigned) {
  // Cleared first, so that each early return below reports failure; this is how a caller tells a
  // real 0 from an error.
  if (lpfTranslated) *lpfTranslated = FALSE;
  HWND c = GetDlgItem(hwndDlg, idControl);
  if (!c) return 0;
  char text[32] = {};
  SendMessage(c, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  long value = 0;
  if (!parse_dialog_int(text, fSigned != 0, value)) return 0;
  if (lpfTranslated) *lpfTranslated = TRUE;
  // A negative result travels as its 16-bit pattern: -1 returns 65535.
  return static_cast<UINT>(static_cast<uint16_t>(value));
}
