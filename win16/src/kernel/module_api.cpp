// LoadLibrary, FreeLibrary, GetProcAddress, GetModuleHandle,
// GetModuleFileName and GetModuleUsage.
#include "kernel/modules.h"
#include "strings/cut_copy.h"
#include "system.h"
#include "win16/kernel.h"

using win16::System;

HINSTANCE WINAPI LoadLibrary(LPCSTR lpszLibFileName) {
  // A null or empty name is answered like a missing file, with 2, before any search.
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
  // get() takes handle 0 as the running program, so 0 gives the program's own path here.
  const win16::Module *m = System::get().modules().get(hinst);
  if (!m || !lpszFileName || cbFileName <= 0) return 0;
  return win16::strings::cut_copy(lpszFileName, cbFileName, m->file_name);
}

int WINAPI GetModuleUsage(HINSTANCE hinst) {
  const win16::Module *m = System::get().modules().get(hinst);
  // A library starts at 1 and gains one with each further load, so two loads without a free give
  // 2; an unknown handle gives 0.
  return m ? m->usage : 0;
}
