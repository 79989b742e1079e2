// The password prompt of a locked saver, the wrong-password box over it,
// the saver's way of running the prompt, and the change-password dialog
// that setup opens.
#ifndef ORVANTA_PASSWORD_PASSWORD_DIALOGS_H
#define ORVANTA_PASSWORD_PASSWORD_DIALOGS_H

#include "win16.h"

#define PASSWORD_LENGTH 20
#define PASSWORD_BUFFER (PASSWORD_LENGTH + 1)
#define CHANGE_PASSWORD_HELP_CONTEXT 9000

// Set while the wrong-password box or the leave-a-message dialog holds the
// activation over the prompt, which refuses to lose it at any other time.
extern int16_t InvalidBoxOpen;
extern int16_t InvalidBoxEnding;
extern int16_t LeaveMessageOpen;
// Whether the change-password dialog's last help request started help.
extern int16_t HelpStarted;

// 1 when the right password was typed, 0 otherwise.
int RunUnlockPrompt(HWND owner);
BOOL CALLBACK UnlockPromptProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

extern "C" {
BOOL CALLBACK DLGGETPASSWORD(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK DLGINVALIDPASSWORD(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK DLGCHANGEPASSWORD(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
}

#endif
