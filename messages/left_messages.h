// The "While you were out..." dialog, shown after an unlock.
#ifndef ORVANTA_MESSAGES_LEFT_MESSAGES_H
#define ORVANTA_MESSAGES_LEFT_MESSAGES_H

#include "messages/message_board.h"

#define TIME_LINE_BUFFER 50

// Shows the dialog over the owner when a message was left; returns when it
// is closed, or at once when there is none.
void ShowLeftMessages(HWND owner);
BOOL CALLBACK WhileYouWereOutProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void ShowMessageFields(HWND hwnd, LeftMessage *message);
// The time of day by the international settings of win.ini, read anew.
void FormatTimeLine(LPSTR line, int hour, int minute);

#endif
