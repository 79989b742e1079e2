// The saver's own settings as held in memory, and their writing back to
// the program's section of control.ini.
#ifndef ORVANTA_PLAYBACK_SETTINGS_H
#define ORVANTA_PLAYBACK_SETTINGS_H

#include "win16.h"

#define MIRRORDIR_SIZE 128
#define CDROOT_SIZE 32
// The longest mirror directory, its final backslash included, from which
// the paths of the animation files (a 12-character name after it) and the
// search patterns still fit in 128 bytes.
#define MIRRORDIR_MAX 115

typedef struct SaverSettings {
  char mirrorDir[MIRRORDIR_SIZE];
  char cdRoot[CDROOT_SIZE];
  char browseHelpPath[MIRRORDIR_SIZE + 13];
  int16_t shuffle;
  int16_t mute;
  int16_t passworded;
} SaverSettings;

extern SaverSettings theSettings;

void SaveSettings(void);

#endif
