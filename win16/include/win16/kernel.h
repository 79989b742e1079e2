// KERNEL: modules and libraries, global memory, the Windows and system
// directories and the error mode.
#pragma once

#include "types.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_DISCARDABLE 0x0100
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000

WIN16_BEGIN_DECLS

UINT WINAPI GetWindowsDirectory(LPSTR lpszSysPath, UINT cbSysPath);
UINT WINAPI GetSystemDirectory(LPSTR lpszSysPath, UINT cbSysPath);
UINT WINAPI SetErrorMode(UINT fuErrorMode);

HINSTANCE WINAPI LoadLibrary(LPCSTR lpszLibFileName);
void WINAPI FreeLibrary(HINSTANCE hinst);
FARPROC WINAPI GetProcAddress(HINSTANCE hinst, LPCSTR lpszProcName);
HMODULE WINAPI GetModuleHandle(LPCSTR lpszModuleName);
int WINAPI GetModuleFileName(HINSTANCE hinst, LPSTR lpszFileName, int cbFileName);
int WINAPI GetModuleUsage(HINSTANCE hinst);

HGLOBAL WINAPI GlobalAlloc(UINT fuAlloc, DWORD cbAlloc);
void *WINAPI GlobalLock(HGLOBAL hglb);
BOOL WINAPI GlobalUnlock(HGLOBAL hglb);
HGLOBAL WINAPI GlobalFree(HGLOBAL hglb);
DWORD WINAPI GlobalSize(HGLOBAL hglb);

WIN16_END_DECLS
