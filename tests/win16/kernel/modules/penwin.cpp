// A stand-in for the pen extension, which programs sign on with.
#include "win16.h"

extern "C" void RegisterPenApp(WORD, BOOL) {}
