#include "playback/catalogue.h"

#include <string.h>

#include "playback/settings.h"
#include "playback/shared_strings.h"

AnimationCatalogue theCatalogue;

BOOL IsCdRomDrive(int drive) {
  if (MscdexInstallCheck(NULL) == 0) return FALSE;
  return MscdexDriveCheck((WORD)drive) ? TRUE : FALSE;
}

BOOL IsCdReadable(void) {
  char pattern[] = "?:\\*.*";
  struct find_t found;
  BOOL readable;

  if (theSettings.cdRoot[0] == '\0') return FALSE;
  pattern[0] = theSettings.cdRoot[0];
  // A drive without a disc must fail the search, not ask the user to retry.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  readable = _dos_findfirst(pattern, _A_VOLID, &found) == 0;
  SetErrorMode(0);
  return readable;
}

static BOOL FileExists(LPCSTR path) {
  struct find_t found;
  return _dos_findfirst(path, _A_RDONLY, &found) == 0;
}

static void AppendEntry(const struct find_t *found, uint8_t onHardDisk) {
  AnimationEntry *entry;

  // Files past the catalogue's room are left out.
  if (theCatalogue.count >= MaxAnimations) return;
  entry = &theCatalogue.entries[theCatalogue.count++];
  lstrcpyn(entry->name, found->name, sizeof entry->name);
  entry->disabled = LOBYTE(GetPrivateProfileInt(SectionName, found->name, 0, IniFileName));
  entry->sizeTenths = (uint16_t)((unsigned long)found->size / SIZE_UNIT);
  entry->onHardDisk = onHardDisk;
}

static void ScanCd(void) {
  char pattern[MIRRORDIR_SIZE];
  struct find_t found;
  unsigned result;

  lstrcpy(pattern, theSettings.cdRoot);
  lstrcat(pattern, "*.oa");
  for (result = _dos_findfirst(pattern, _A_RDONLY, &found); result == 0; result = _dos_findnext(&found))
    AppendEntry(&found, 0);

  lstrcpy(theSettings.browseHelpPath, theSettings.cdRoot);
  lstrcat(theSettings.browseHelpPath, "oabrowse.hlp");
  if (!FileExists(theSettings.browseHelpPath)) theSettings.browseHelpPath[0] = '\0';
}

static void ScanMirror(void) {
  char pattern[MIRRORDIR_SIZE];
  struct find_t found;
  unsigned result;
  int i;

  lstrcpy(pattern, theSettings.mirrorDir);
  lstrcat(pattern, "*.oa");
  for (result = _dos_findfirst(pattern, _A_RDONLY, &found); result == 0; result = _dos_findnext(&found)) {
    for (i = theCatalogue.count - 1; i >= 0; i--)
      if (strcmp(theCatalogue.entries[i].name, found.name) == 0) break;
    if (i >= 0)
      theCatalogue.entries[i].onHardDisk = 1;
    else
      AppendEntry(&found, 1);
  }
}

static void ReadMirrorDir(void) {
  int length;

  GetPrivateProfileString(SectionName, "Mirror", "", theSettings.mirrorDir, sizeof theSettings.mirrorDir, IniFileName);
  length = lstrlen(theSettings.mirrorDir);
  // A directory too long for the paths built from it is refused like a
  // missing one, so that no path is ever cut short.
  if (length > 0 && length + (theSettings.mirrorDir[length - 1] == '\\' ? 0 : 1) > MIRRORDIR_MAX) length = 0;
  if (length == 0) GetWindowsDirectory(theSettings.mirrorDir, sizeof theSettings.mirrorDir);
  length = lstrlen(theSettings.mirrorDir);
  if (length == 0 || theSettings.mirrorDir[length - 1] != '\\') lstrcat(theSettings.mirrorDir, "\\");
}

static void ReadCdRoot(void) {
  int drive;

  GetPrivateProfileString(SectionName, "CD", "", theSettings.cdRoot, sizeof theSettings.cdRoot, IniFileName);
  if (theSettings.cdRoot[0] != '\0') return;
  for (drive = 3; drive <= 25; drive++) {
    if (IsCdRomDrive(drive)) {
      lstrcpy(theSettings.cdRoot, "?:\\");
      theSettings.cdRoot[0] = (char)('A' + drive);
      return;
    }
  }
}

void LoadSettingsAndCatalogue(void) {
  theCatalogue.count = 0;
  ReadMirrorDir();
  ReadCdRoot();
  theSettings.shuffle = (int16_t)GetPrivateProfileInt(SectionName, "Shuffle", 0, IniFileName);
  theSettings.mute = (int16_t)GetPrivateProfileInt(SectionName, "Mute", 0, IniFileName);
  memset(theCatalogue.entries, 0, sizeof theCatalogue.entries);
  theSettings.browseHelpPath[0] = '\0';
  if (IsCdReadable()) ScanCd();
  ScanMirror();
  if (theSettings.browseHelpPath[0] == '\0') {
    lstrcpy(theSettings.browseHelpPath, theSettings.mirrorDir);
    lstrcat(theSettings.browseHelpPath, "oabrowse.hlp");
    if (!FileExists(theSettings.browseHelpPath)) theSettings.browseHelpPath[0] = '\0';
  }
  theSettings.passworded = (int16_t)GetPrivateProfileInt(SectionName, "Passworded", 0, IniFileName);
}
