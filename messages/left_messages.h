// The messages left at the locked saver.
#ifndef ORVANTA_MESSAGES_LEFT_MESSAGES_H
#define ORVANTA_MESSAGES_LEFT_MESSAGES_H

#include "win16.h"

// Shows the "While you were out..." dialog when a message was left.
void ShowLeftMessages(HWND owner);

#endif
