// The setup dialog.
#ifndef ORVANTA_SETUP_SETUP_DIALOG_H
#define ORVANTA_SETUP_SETUP_DIALOG_H

#include "win16.h"

extern "C" BOOL CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif
