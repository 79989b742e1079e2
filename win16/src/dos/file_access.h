// What DOS lets a program do to a file: read-only files, write-protected
// folders and CD-ROM drives refuse writing and deleting.
#pragma once

#include "dos/machine.h"

namespace win16::dos {

// 0, or the errno value that refuses writing the located file (making it
// when it is not there) or, with deleting, removing it.
int write_refusal(const DosLocation &loc, bool deleting = false);

}  // namespace win16::dos
