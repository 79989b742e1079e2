#include "playback/scheduler.h"

#include "playback/catalogue.h"
#include "playback/player_library.h"
#include "playback/random_draws.h"
#include "playback/settings.h"
#include "playback/shared_strings.h"
#include "shell/shell.h"

#define STEP_YIELDS 10

int16_t playbackState = Start;
int16_t lastPlayed;

static void StartPlayback(void) {
  if (theCatalogue.count == 0) {
    playbackState = Idle;
    return;
  }
  LoadPlayerLibrary(&thePlayer);
  if (thePlayer.status != PlayerBound) {
    MessageBox(saverWindow, "Error initializing the player", "Orvanta", MB_SYSTEMMODAL | MB_ICONSTOP | MB_OK);
    playbackState = Idle;
    return;
  }
  lastPlayed = (int16_t)GetPrivateProfileInt(SectionName, "LastPlayed", -1, IniFileName);
  playbackState = ChooseNext;
  SeedDraws((uint32_t)dos_time(NULL));
  if (thePlayer.audio) thePlayer.audio(theSettings.mute ? 0 : 128);
}

// Steps past a disabled entry in catalogue order. Near the top of the
// 16-bit range the count goes on from an equal place below it, so that the
// next candidate is the same as if it had gone on counting.
static void SkipDisabled(void) {
  if (lastPlayed < 32767)
    lastPlayed++;
  else
    lastPlayed = (int16_t)(32768L % theCatalogue.count);
}

static BOOL OnlyEnabledEntry(int candidate) {
  int i;
  for (i = 0; i < theCatalogue.count; i++)
    if (i != candidate && !theCatalogue.entries[i].disabled) return FALSE;
  return TRUE;
}

static void ChooseAndStart(void) {
  char path[128];
  char number[8];
  long drawn;
  int candidate;
  const AnimationEntry *entry;

  drawn = theSettings.shuffle ? DrawNumber() : (long)lastPlayed + 1;
  candidate = (int)(drawn % theCatalogue.count);
  // A stored position below -1 gives a negative remainder: bring it back
  // into the catalogue.
  if (candidate < 0) candidate += theCatalogue.count;
  entry = &theCatalogue.entries[candidate];

  if (candidate == lastPlayed && theCatalogue.count > 1) {
    // With shuffle on and no other entry enabled the last one plays again.
    if (!(theSettings.shuffle && !entry->disabled && OnlyEnabledEntry(candidate))) return;
  }
  if (entry->disabled) {
    if (!theSettings.shuffle) SkipDisabled();
    return;
  }
  lastPlayed = (int16_t)candidate;
  wsprintf(number, "%d", candidate);
  WritePrivateProfileString(SectionName, "LastPlayed", number, IniFileName);

  lstrcpy(path, entry->onHardDisk ? theSettings.mirrorDir : theSettings.cdRoot);
  lstrcat(path, entry->name);
  if (thePlayer.open) thePlayer.open(path);
  if (thePlayer.play) thePlayer.play();
  playbackState = Playing;
}

static void GivePlayerTime(void) {
  int i;
  // An entry point that is not bound is never called.
  if (!thePlayer.yield) return;
  for (i = 0; i < STEP_YIELDS; i++) {
    if (thePlayer.yield()) {
      playbackState = ChooseNext;
      return;
    }
  }
}

void PlaybackStep(void) {
  static BOOL stepping;

  // The error box's modal loop lets ticks in; a step never starts inside
  // another.
  if (stepping) return;
  stepping = TRUE;
  switch (playbackState) {
    case Start:
      StartPlayback();
      break;
    case ChooseNext:
      ChooseAndStart();
      break;
    case Playing:
      GivePlayerTime();
      break;
    case Idle:
    default:
      break;
  }
  stepping = FALSE;
}
