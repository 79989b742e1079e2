// The scheduler's pseudo-random numbers, 0 to 32767.
#ifndef ORVANTA_PLAYBACK_RANDOM_DRAWS_H
#define ORVANTA_PLAYBACK_RANDOM_DRAWS_H

#include <stdint.h>

void SeedDraws(uint32_t seed);
int DrawNumber(void);

#endif
