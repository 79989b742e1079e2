// The demonstration dialog's procedure.
#pragma once

#include "win16.h"

BOOL CALLBACK DemoDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
