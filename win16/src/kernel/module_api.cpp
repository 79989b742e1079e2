// LoadLibrary, FreeLibrary, GetProcAddress, GetModuleHandle,
// GetModuleFileName and GetModuleUsage.
#include <algorithm>
#include <cstring>

#include "kernel/modules.h"
#include "system.h"
#include "win16/kernel.h"

using win16::System;

HINSTANCE WINAPI LoadLibrary(LPCSTR lpszLibFileName) {
  if (!lpszLibFileName || !*lpszLibFileName) return win16::Modules::kFileNotFound;
  return System::get().modules().load_library(lpszLibFileName);
}

void WINAPI FreeLibrary(HINSTANCE hinst) { System::get().modules().free_library(hinst); }

FARPROC WINAPI GetProcAddress(HINSTANCE hinst, LPCSTR lpszProcName) {
  return System::get().modules().proc_address(hinst, lpszProcName);
}

HMODULE WINAPI GetModuleHandle(LPCSTR lpszModuleName) {
  if (!lpszModuleName) return 0;
  return System::get().modules().find(lpszModuleName);
}

int WINAPI GetModuleFileName(HINSTANCE hinst, LPSTR lpszFileName, int cbFileName) {
  const win16::Module *m = System::get().modules().get(hinst);
  if (!m || !lpszFileName || cbFileName <= 0) return 0;
  size_t n = std::min(m->file_name.size(), static_cast<size_t>(cbFileName - 1));
  std::memcpy(lpszFileName, m->file_name.data(), n);
  lpszFileName[n] = '\0';
  return static_cast<int>(n);
}

int WINAPI GetModuleUsage(HINSTANCE hinst) {
  const win16::Module *m = System::get().modules().get(hinst);
  return m ? m->usage : 0;
}
