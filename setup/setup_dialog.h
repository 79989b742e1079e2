// The setup dialog: the animations and their marks, Shuffle, Mute and the
// password options; OK carries the marks out and saves.
#ifndef ORVANTA_SETUP_SETUP_DIALOG_H
#define ORVANTA_SETUP_SETUP_DIALOG_H

#include "win16.h"

#define LIST_LINE_SIZE 100

extern "C" BOOL CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The list's line of one catalogue entry: enabled mark, CD or HD, name, size.
void FormatListLine(LPSTR buffer, int index);
// Renews one line with the list's redrawing off, and keeps it selected.
void ReplaceListLine(HWND list, int index);

#endif
