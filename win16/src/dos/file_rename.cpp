// dos_rename: DOS's rename of a file within one drive. As DOS did, it
// refuses to replace a file that is already there.
#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include "common/trace.h"
#include "dos/file_access.h"
#include "dos/machine.h"
#include "system.h"
#include "win16/dos.h"

using win16::System;

namespace {

int rename_refusal(const win16::DosLocation &from, const win16::DosLocation &to) {
  if (!from.entry) return ENOENT;
  if (from.entry->attrib & _A_SUBDIR) return EACCES;
  if (from.drive != to.drive) return EXDEV;
  if (to.entry) return EACCES;
  if (int error = win16::dos::write_refusal(from, true)) return error;
  return win16::dos::write_refusal(to);
}

}  // namespace

int dos_rename(const char *old_path, const char *new_path) {
  if (!old_path || !new_path) {
    errno = EINVAL;
    return -1;
  }
  System &system = System::get();
  auto from = system.machine().locate(old_path);
  auto to = system.machine().locate(new_path);
  int error = !from.ok() || !to.ok() ? ENOENT : rename_refusal(*from, *to);
  // The host must not replace what appeared under the new name meanwhile.
  if (!error && ::renameat2(AT_FDCWD, from->host.c_str(), AT_FDCWD, to->host.c_str(), RENAME_NOREPLACE) != 0)
    error = errno == EEXIST ? EACCES : errno;
  system.trace().write("file rename", {{"path", from.ok() ? from->dos_path : std::string(old_path)},
                                       {"to", to.ok() ? to->dos_path : std::string(new_path)},
                                       {"result", error ? (error == ENOENT ? "not found" : "access denied") : "ok"}});
  if (error) {
    errno = error;
    return -1;
  }
  return 0;
}
