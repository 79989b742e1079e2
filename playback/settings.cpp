#include "playback/settings.h"

#include "playback/catalogue.h"
#include "playback/shared_strings.h"

SaverSettings theSettings;

static void WriteFlag(LPCSTR key, int16_t value) {
  // An option that is off has no line at all.
  WritePrivateProfileString(SectionName, key, value ? "1" : NULL, IniFileName);
}

void SaveSettings(void) {
  int i;

  WritePrivateProfileString(SectionName, "Mirror", theSettings.mirrorDir, IniFileName);
  WritePrivateProfileString(SectionName, "CD", theSettings.cdRoot, IniFileName);
  WriteFlag("Shuffle", theSettings.shuffle);
  WriteFlag("Mute", theSettings.mute);
  WriteFlag("Passworded", theSettings.passworded);
  for (i = theCatalogue.count - 1; i >= 0; i--)
    WriteFlag(theCatalogue.entries[i].name, theCatalogue.entries[i].disabled);
}
