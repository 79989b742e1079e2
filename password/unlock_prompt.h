// The saver's password prompt.
#ifndef ORVANTA_PASSWORD_UNLOCK_PROMPT_H
#define ORVANTA_PASSWORD_UNLOCK_PROMPT_H

#include "win16.h"

// 1 when the right password was typed, 0 otherwise.
int RunUnlockPrompt(HWND owner);

extern "C" {
BOOL CALLBACK DLGGETPASSWORD(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK DLGINVALIDPASSWORD(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK DLGCHANGEPASSWORD(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
}

#endif
