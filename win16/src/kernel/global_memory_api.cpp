// GlobalAlloc, GlobalLock, GlobalUnlock, GlobalFree and GlobalSize.
#include "kernel/global_memory.h"
#include "system.h"
#include "win16/kernel.h"

using win16::System;

// Gives 0 for more than 16 MB, or for a fixed block of no bytes.
HGLOBAL WINAPI GlobalAlloc(UINT fuAlloc, DWORD cbAlloc) { return System::get().memory().alloc(fuAlloc, cbAlloc); }

void *WINAPI GlobalLock(HGLOBAL hglb) { return System::get().memory().lock(hglb); }

// TRUE means still locked: after two locks of a movable block, the first unlock gives TRUE and the
// second FALSE.
BOOL WINAPI GlobalUnlock(HGLOBAL hglb) { return System::get().memory().unlock(hglb) ? TRUE : FALSE; }

HGLOBAL WINAPI GlobalFree(HGLOBAL hglb) { return System::get().memory().free(hglb); }

DWORD WINAPI GlobalSize(HGLOBAL hglb) { return System::get().memory().size(hglb); }
