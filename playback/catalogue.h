// The animations the saver can play: those on the CD and those copied to
// the mirror directory on the hard disk.
#ifndef ORVANTA_PLAYBACK_CATALOGUE_H
#define ORVANTA_PLAYBACK_CATALOGUE_H

#include "win16.h"

#define MaxAnimations 50
// The size unit of sizeTenths: a tenth of a (binary) megabyte; sizes are
// truncated to whole units, so a file under 100 KB counts as 0.
#define SIZE_UNIT 102400L

typedef struct AnimationEntry {
  char name[20];
  uint8_t onHardDisk;
  uint8_t disabled;
  uint16_t sizeTenths;
} AnimationEntry;

typedef struct AnimationCatalogue {
  AnimationEntry entries[MaxAnimations];
  int16_t count;
} AnimationCatalogue;

extern AnimationCatalogue theCatalogue;

void LoadSettingsAndCatalogue(void);
BOOL IsCdRomDrive(int drive);
BOOL IsCdReadable(void);

#endif
