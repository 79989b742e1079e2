// The screen saver shell: the main entry, its run modes, the F1 help hook
// and the saver window.
#ifndef ORVANTA_SHELL_SHELL_H
#define ORVANTA_SHELL_SHELL_H

#include "win16.h"

#define SAVER_CLASS_NAME "WindowsScreenSaverClass"
#define IDI_ORVANTA 100
#define IDD_SETUP 2003
#define SAVER_TIMER_ID 123
#define SAVER_TIMER_MS 50

extern HINSTANCE programInstance;
extern HWND saverWindow;
extern UINT helpMessage;

BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance);
int RunSetupDialog(HINSTANCE instance, BOOL ownedByActive);

extern "C" {
LRESULT CALLBACK SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM lParam);
}

LRESULT SaverDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

extern HOOKPROC previousHook;

#endif
