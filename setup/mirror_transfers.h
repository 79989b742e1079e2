// Carrying out the setup dialog's hard-disk marks: copies to the mirror
// directory and deletions from it, each after a question.
#ifndef ORVANTA_SETUP_MIRROR_TRANSFERS_H
#define ORVANTA_SETUP_MIRROR_TRANSFERS_H

#include "win16.h"

#define TRANSFER_BUFFER_SIZE 32768
// A mirror directory of 127 characters and a 12-character name.
#define TRANSFER_PATH_SIZE 140

typedef int16_t CopyResult;
#define CopyDone 0
#define CopySourceFailed (-1)
#define CopyTargetFailed (-2)
// A read, a write or the close failed part way, or the disk was full; the
// partial copy is gone.
#define CopyIncomplete (-3)

void ApplyMirrorTransfers(HWND owner);
CopyResult CopyToMirror(int index);

#endif
