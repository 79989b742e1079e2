// Passwords are stored and compared only upper-cased and scrambled by a
// keyless two-pass routine: the same text always gives the same stored
// text, and no scrambled byte is ever one that would break control.ini
// ('=', '[', ']', control characters, NUL).
#ifndef ORVANTA_PASSWORD_SCRAMBLE_H
#define ORVANTA_PASSWORD_SCRAMBLE_H

#include "win16.h"

// Upper-cases the text with AnsiUpper, then scrambles it in place.
void ScramblePassword(LPSTR text);
// The two passes, forward then backward, in place.
void ScrambleText(LPSTR text);
// b ^= low byte of value when the result is acceptable; TRUE when it was.
BOOL MixByte(BYTE *b, UINT value);

// Overwrites a buffer that held password text, in a way the compiler
// cannot drop as a dead store.
void ClearPasswordBuffer(void *buffer, UINT size);

#endif
