// MS-DOS services: drives, directory searches, files, the clock, and the
// CD-ROM extensions.
#pragma once

#include "types.h"
