/* The animation player's interface: a library named OA_VIDEO.DLL that the
   saver loads by name and binds by these seven entry points. Any player
   that exports them can take its place. */
#ifndef ORVANTA_OA_VIDEO_H
#define ORVANTA_OA_VIDEO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opens one animation by its DOS path (at most 127 characters). */
int16_t OA_OPEN(const char *path);
/* Ends all playback and output. */
int16_t OA_CLOSE(void);
int16_t OA_PLAY(void);
int16_t OA_STOP(void);
int16_t OA_PAUSE(void);
/* 0 when muted, 128 otherwise. */
int16_t OA_AUDIO(int16_t level);
/* Gives the player time; nonzero once the current animation has ended,
   also when it could not be opened or played. Its clock is the system's
   message loop: what fell due is done at the first yield after one of the
   host's message calls (PeekMessage, GetMessage, WaitMessage) at or after
   its time. */
int16_t OA_YIELD(void);

#ifdef __cplusplus
}
#endif

#endif
