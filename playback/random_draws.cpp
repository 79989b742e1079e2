#include "playback/random_draws.h"

static uint32_t drawState = 1;

void SeedDraws(uint32_t seed) { drawState = seed; }

// The linear congruential generator of the C run-time of the day.
int DrawNumber(void) {
  drawState = drawState * 214013u + 2531011u;
  return (int)((drawState >> 16) & 0x7FFF);
}
