// String functions of USER: formatting, comparison and ANSI case mapping.
#pragma once

#include "types.h"

WIN16_BEGIN_DECLS

// Formats into lpszOut, which holds at most 1024 bytes as on Windows; the
// bounded form takes the real capacity and never writes past it.
int WINAPI wsprintf(LPSTR lpszOut, LPCSTR lpszFormat, ...);
int WINAPI wsnprintf(LPSTR lpszOut, int cbOut, LPCSTR lpszFormat, ...);
int WINAPI lstrcmp(LPCSTR lpsz1, LPCSTR lpsz2);
int WINAPI lstrcmpi(LPCSTR lpsz1, LPCSTR lpsz2);
LPSTR WINAPI lstrcpy(LPSTR lpszString1, LPCSTR lpszString2);
LPSTR WINAPI lstrcpyn(LPSTR lpszString1, LPCSTR lpszString2, int cChars);
LPSTR WINAPI lstrcat(LPSTR lpszString1, LPCSTR lpszString2);
int WINAPI lstrlen(LPCSTR lpszString);
LPSTR WINAPI AnsiUpper(LPSTR lpszString);
LPSTR WINAPI AnsiLower(LPSTR lpszString);
UINT WINAPI AnsiUpperBuff(LPSTR lpszString, UINT cbString);
LPSTR WINAPI AnsiNext(LPCSTR lpchCurrentChar);
BOOL WINAPI IsCharAlpha(char chTest);
BOOL WINAPI IsCharUpper(char chTest);
BOOL WINAPI IsCharLower(char chTest);

WIN16_END_DECLS
