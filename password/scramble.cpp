// The keyless password scramble. Other screen savers of the system read
// and write the same stored form, so the routine is fixed to the byte.
#include "password/scramble.h"

static BOOL IsAcceptable(BYTE t) {
  if (t <= 0x20) return FALSE;
  if (t >= 0x7F && t <= 0x90) return FALSE;
  if (t >= 0x93 && t <= 0x9F) return FALSE;
  return t != '=' && t != '[' && t != ']';
}

BOOL MixByte(BYTE *b, UINT value) {
  BYTE t = (BYTE)(*b ^ (BYTE)(value & 0xFF));

  if (!IsAcceptable(t)) return FALSE;
  *b = t;
  return TRUE;
}

static void ScrambleAt(BYTE *s, int j, int n, int first, int neighbour) {
  BYTE b = s[j];

  MixByte(&b, (UINT)n);
  if (j == first) {
    MixByte(&b, '*');
  } else {
    MixByte(&b, (UINT)j);
    MixByte(&b, s[neighbour]);
  }
  s[j] = b;
}

void ScrambleText(LPSTR text) {
  BYTE *s = (BYTE *)text;
  int n = lstrlen(text);
  int j;

  if (n >= 1)
    for (j = 0; j < n; j++) ScrambleAt(s, j, n, 0, j - 1);
  if (n >= 2)
    for (j = n - 1; j >= 0; j--) ScrambleAt(s, j, n, n - 1, j + 1);
}

void ScramblePassword(LPSTR text) {
  AnsiUpper(text);
  ScrambleText(text);
}

void ClearPasswordBuffer(void *buffer, UINT size) {
  volatile BYTE *p = (volatile BYTE *)buffer;

  while (size--) *p++ = 0;
}
