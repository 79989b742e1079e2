// The messages left at the locked saver: one heap block each, both texts
// behind the header, in a list from the newest back to the oldest. They
// live in memory only, for as long as the program runs.
#ifndef ORVANTA_MESSAGES_MESSAGE_BOARD_H
#define ORVANTA_MESSAGES_MESSAGE_BOARD_H

#include "win16.h"

struct LeftMessage {
  LeftMessage *older;
  LeftMessage *newer;
  int32_t timeLeft;
  char fromText[1];  // then messageText, right after fromText's NUL
};

struct MessageBoard {
  LeftMessage *newest;
};

extern MessageBoard theMessageBoard;

LPSTR MessageTextOf(LeftMessage *message);

// Dialog 105: a passer-by's From and Message texts, stamped with the time.
BOOL CALLBACK LeaveMessageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif
