// WinHelp.
#include "help/help.h"
#include "system.h"
#include "win16/help.h"

// All four arguments go through unchanged, and request() decides the result.
BOOL WINAPI WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, DWORD dwData) {
  return win16::System::get().help().request(hwnd, lpszHelpFile, fuCommand, dwData);
}
