// The outside animation player, loaded by name at run time and bound by
// its seven entry points.
#ifndef ORVANTA_PLAYBACK_PLAYER_LIBRARY_H
#define ORVANTA_PLAYBACK_PLAYER_LIBRARY_H

#include "win16.h"

#define PLAYER_LIBRARY_NAME "OA_VIDEO.DLL"

typedef enum PlayerStatus { PlayerBound = 0, PlayerEntryMissing = -1, PlayerLoadFailed = -2 } PlayerStatus;

typedef int16_t(FAR *OA_OPEN_PROC)(const char FAR *path);
typedef int16_t(FAR *OA_VOID_PROC)(void);
typedef int16_t(FAR *OA_AUDIO_PROC)(int16_t level);

struct PlayerLibrary {
  uint16_t module;
  OA_OPEN_PROC open;
  OA_VOID_PROC close;
  OA_VOID_PROC play;
  OA_VOID_PROC stop;
  OA_VOID_PROC pause;
  OA_AUDIO_PROC audio;
  OA_VOID_PROC yield;
  int16_t status;

  PlayerLibrary();
  ~PlayerLibrary();
};

extern PlayerLibrary thePlayer;

void LoadPlayerLibrary(PlayerLibrary *player);
void UnloadPlayerLibrary(PlayerLibrary *player);

#endif
