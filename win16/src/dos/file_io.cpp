// dos_fopen, dos_fread, dos_fwrite, dos_fseek, dos_ferror and dos_fclose.
#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "common/trace.h"
#include "dos/file_access.h"
#include "dos/machine.h"
#include "dos/open_files.h"
#include "system.h"
#include "win16/dos.h"

using win16::System;

namespace {

struct Mode {
  int flags;  // for open_located
  bool writes;
  bool creates;
};

// The binary modes of the C run-time: r, w or a, then 'b' and '+' in
// either order.
std::optional<Mode> parse_mode(std::string_view mode) {
  if (mode.empty() || std::string_view("rwa").find(mode[0]) == std::string_view::npos) return std::nullopt;
  bool plus = false, binary = false;
  for (char c : mode.substr(1)) {
    bool &flag = c == '+' ? plus : binary;
    if ((c != '+' && c != 'b') || flag) return std::nullopt;
    flag = true;
  }
  if (!binary) return std::nullopt;
  Mode m;
  m.writes = mode[0] != 'r' || plus;
  m.creates = mode[0] != 'r';
  m.flags = (plus       ? O_RDWR
             : m.writes ? O_WRONLY
                        : O_RDONLY) |
            (mode[0] == 'w' ? O_TRUNC : 0) | (mode[0] == 'a' ? O_APPEND : 0);
  return m;
}

const char *errno_text(int e) {
  switch (e) {
    case EACCES:
      return "access denied";
    case EISDIR:
      return "is a folder";
    case ENOENT:
      return "not found";
    case EINVAL:
      return "invalid mode";
    default:
      return std::strerror(e);
  }
}

DOSFILE *live(DOSFILE *file) { return file ? System::get().machine().files().get(file) : nullptr; }

}  // namespace

DOSFILE *dos_fopen(const char *path, const char *mode) {
  if (!path || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  System &system = System::get();
  auto m = parse_mode(mode);
  auto loc = system.machine().locate(path);
  int error = 0;
  if (!m) {
    error = EINVAL;
  } else if (!loc.ok()) {
    error = ENOENT;
  } else if (m->writes) {
    error = win16::dos::write_refusal(*loc);
    if (!error && !m->creates && !loc->entry) error = ENOENT;
  } else if (!loc->entry) {
    error = ENOENT;
  } else if (loc->entry->attrib & _A_SUBDIR) {
    error = EACCES;
  }
  base::UniqueFd fd;
  if (!error) fd = win16::dos::open_located(*loc, m->flags);
  if (!error && !fd) error = errno;
  if (m && m->writes) {
    system.trace().write("file open", {{"path", loc.ok() ? loc->dos_path : std::string(path)},
                                       {"mode", mode},
                                       {"result", error ? errno_text(error) : "ok"}});
  }
  if (error) {
    errno = error;
    return nullptr;
  }
  return system.machine().files().add(std::make_unique<DOSFILE>(std::move(fd), loc->dos_path, m->writes));
}

size_t dos_fread(void *buffer, size_t size, size_t count, DOSFILE *file) {
  DOSFILE *f = live(file);
  if (!f || !buffer || size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size) {
    errno = EINVAL;
    return 0;
  }
  return f->host.read(buffer, size * count) / size;
}

size_t dos_fwrite(const void *buffer, size_t size, size_t count, DOSFILE *file) {
  DOSFILE *f = live(file);
  if (!f || !buffer || size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size) {
    errno = EINVAL;
    return 0;
  }
  size_t n = f->host.write(buffer, size * count) / size;
  f->written += static_cast<uint64_t>(n) * size;
  return n;
}

int dos_fseek(DOSFILE *file, long offset, int origin) {
  DOSFILE *f = live(file);
  if (!f) return -1;
  if (!f->host.seek(offset, origin)) {
    errno = EINVAL;
    return -1;
  }
  return 0;
}

int dos_ferror(DOSFILE *file) {
  DOSFILE *f = live(file);
  return f ? f->host.failed() : 1;
}

int dos_fclose(DOSFILE *file) {
  if (!file) return -1;
  System &system = System::get();
  auto f = system.machine().files().take(file);
  if (!f) {
    errno = EBADF;
    return -1;
  }
  bool failed = !f->host.close();
  if (f->writing) {
    system.trace().write("file close", {{"path", f->dos_path},
                                        {"bytes", static_cast<unsigned long>(f->written)},
                                        {"result", failed ? "error" : "ok"}});
  }
  return failed ? -1 : 0;
}
