// GetWindowsDirectory, GetSystemDirectory and SetErrorMode.
#include <cstring>
#include <string>

#include "dos/machine.h"
#include "system.h"
#include "win16/kernel.h"

using win16::System;

namespace {

// The length copied without the NUL; when the buffer is too small, the
// size it would need, NUL included, and nothing is copied.
UINT copy_out(const std::string &text, LPSTR buffer, UINT size) {
  if (!buffer || size <= text.size()) return static_cast<UINT>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<UINT>(text.size());
}

}  // namespace

UINT WINAPI GetWindowsDirectory(LPSTR lpszSysPath, UINT cbSysPath) {
  return copy_out(System::get().machine().windows_directory(), lpszSysPath, cbSysPath);
}

UINT WINAPI GetSystemDirectory(LPSTR lpszSysPath, UINT cbSysPath) {
  return copy_out(System::get().machine().system_directory(), lpszSysPath, cbSysPath);
}

UINT WINAPI SetErrorMode(UINT fuErrorMode) { return System::get().machine().set_error_mode(fuErrorMode); }
