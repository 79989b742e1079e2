// Placeholder until the message board comes: nobody can leave a message
// yet, so there is never one to show.
#include "messages/left_messages.h"

void ShowLeftMessages(HWND owner) { (void)owner; }
