// What DOS lets a program do to a file: read-only files, write-protected
// folders and CD-ROM drives refuse writing and deleting; and how the host
// file is reached.
#pragma once

#include <cstdio>

#include "dos/machine.h"

namespace win16::dos {

// 0, or the errno value that refuses writing the located file (making it
// when it is not there) or, with deleting, removing it.
int write_refusal(const DosLocation &loc, bool deleting = false);

// Opens the located file with open's access flags (O_RDONLY, O_RDWR,
// O_TRUNC, ...) as a stream of fdopen's mode. A file that was there is
// opened by its real path, which a link inside the drive leads to, and one
// that was not is made new: neither open goes through a link put in its
// place since it was located, nor takes a file made there meanwhile. Null
// with errno set when it fails.
std::FILE *open_located(const DosLocation &loc, int access_flags, const char *stream_mode);

}  // namespace win16::dos
