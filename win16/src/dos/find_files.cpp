// _dos_findfirst and _dos_findnext.
#include <cerrno>

#include "dos/directory_search.h"
#include "dos/machine.h"
#include "system.h"
#include "win16/dos.h"

using win16::System;

unsigned _dos_findfirst(const char *path, unsigned attrib, struct find_t *fileinfo) {
  if (!path || !fileinfo) return DOSERR_PATH_NOT_FOUND;
  win16::Machine &machine = System::get().machine();
  auto loc = machine.locate(path, true);
  if (!loc.ok()) {
    errno = ENOENT;
    return DOSERR_PATH_NOT_FOUND;
  }
  auto entries = win16::dos::search_entries(*loc, attrib, machine.volume_label(loc->drive->letter), machine.listings());
  unsigned result = machine.searches().start(std::move(entries), *fileinfo);
  if (result != 0) errno = ENOENT;
  return result;
}

unsigned _dos_findnext(struct find_t *fileinfo) {
  if (!fileinfo) return DOSERR_NO_MORE_FILES;
  unsigned result = System::get().machine().searches().next(*fileinfo);
  if (result != 0) errno = ENOENT;
  return result;
}
