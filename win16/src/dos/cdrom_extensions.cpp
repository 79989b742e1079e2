// The CD-ROM extensions' multiplex calls, answered from the machine's drives.
#include "dos/machine.h"
#include "system.h"
#include "win16/dos.h"

using win16::System;

WORD MscdexInstallCheck(WORD *first_drive) {
  WORD count = 0;
  for (const win16::Drive &d : System::get().machine().drives()) {
    if (!d.cdrom) continue;
    if (count++ == 0 && first_drive) *first_drive = static_cast<WORD>(d.letter - 'A');
  }
  return count;
}

BOOL MscdexDriveCheck(WORD drive) {
  if (drive > 25) return FALSE;
  const win16::Drive *d = System::get().machine().drive(static_cast<char>('A' + drive));
  return d && d->cdrom ? TRUE : FALSE;
}
