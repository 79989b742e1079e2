// Placeholder until the password dialogs come: the prompt turns every
// attempt away, so a locked saver plays on.
#include "password/unlock_prompt.h"

int RunUnlockPrompt(HWND owner) {
  (void)owner;
  return 0;
}

extern "C" BOOL CALLBACK DLGGETPASSWORD(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
extern "C" BOOL CALLBACK DLGINVALIDPASSWORD(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
extern "C" BOOL CALLBACK DLGCHANGEPASSWORD(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
