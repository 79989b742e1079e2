// Profiles: the initialisation files control.ini, win.ini and the like.
//
// A bare file name means the file in the Windows directory. The string
// functions return the bytes copied, the NUL not counted; the write
// functions return nonzero on success and 0 on failure.
#pragma once

#include "types.h"

WIN16_BEGIN_DECLS

// A null entry lists the section's keys, and a null section the sections,
// each name ending with a NUL, with one more NUL after the last.
int WINAPI GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                                   int cbReturnBuffer, LPCSTR lpszFilename);
// The value's leading decimal digits, with a minus sign, as a 16-bit
// number: a negative value comes back in two's complement.
UINT WINAPI GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename);
// A null string deletes the entry; a null entry deletes the whole section.
BOOL WINAPI WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString, LPCSTR lpszFilename);

// The same on win.ini.
int WINAPI GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                            int cbReturnBuffer);
UINT WINAPI GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
BOOL WINAPI WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString);

WIN16_END_DECLS
