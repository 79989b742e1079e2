// dos_stat and dos_remove.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/trace.h"
#include "dos/file_access.h"
#include "dos/machine.h"
#include "system.h"
#include "win16/dos.h"

using win16::System;

int dos_stat(const char *path, struct dos_stat_t *buffer) {
  if (!path || !buffer) {
    errno = EINVAL;
    return -1;
  }
  auto loc = System::get().machine().locate(path);
  if (!loc.ok() || (!loc->entry && !loc->name.empty())) {
    errno = ENOENT;
    return -1;
  }
  std::memset(buffer, 0, sizeof *buffer);
  buffer->st_drive = static_cast<short>(loc->drive->letter - 'A');
  if (loc->name.empty()) {
    // The root has no entry of its own.
    struct stat st {};
    ::stat(loc->host.c_str(), &st);
    buffer->st_mode = _S_IFDIR | _S_IEXEC | _S_IREAD | (loc->drive->cdrom ? 0 : _S_IWRITE);
    buffer->st_modified = static_cast<int32_t>(st.st_mtime);
    return 0;
  }
  const auto &e = *loc->entry;
  bool dir = e.attrib & _A_SUBDIR;
  buffer->st_mode = static_cast<unsigned short>((dir ? _S_IFDIR | _S_IEXEC : _S_IFREG) | _S_IREAD |
                                                ((e.attrib & _A_RDONLY) ? 0 : _S_IWRITE));
  buffer->st_size = static_cast<long>(e.size > 0x7FFFFFFF ? 0x7FFFFFFF : e.size);
  buffer->st_modified = static_cast<int32_t>(e.mtime);
  return 0;
}

int dos_remove(const char *path) {
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  System &system = System::get();
  auto loc = system.machine().locate(path);
  int error = !loc.ok() ? ENOENT : win16::dos::write_refusal(*loc, true);
  if (!error && ::unlink(loc->host.c_str()) != 0) error = errno;
  system.trace().write("file delete", {{"path", loc.ok() ? loc->dos_path : std::string(path)},
                                       {"result", error ? (error == ENOENT ? "not found" : "access denied") : "ok"}});
  if (error) {
    errno = error;
    return -1;
  }
  return 0;
}
