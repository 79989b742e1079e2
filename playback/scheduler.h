// The playback scheduler: a small state machine that plays the catalogue
// through the player, one short step per call.
#ifndef ORVANTA_PLAYBACK_SCHEDULER_H
#define ORVANTA_PLAYBACK_SCHEDULER_H

#include "win16.h"

typedef enum PlaybackState { Start = 0, Idle = 1, ChooseNext = 2, Playing = 3 } PlaybackState;

extern int16_t playbackState;
extern int16_t lastPlayed;

void PlaybackStep(void);

#endif
