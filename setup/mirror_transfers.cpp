// The mirror transfers. A copy is written under a temporary name in the
// mirror directory and renamed into place only once it is whole, so that
// a saver scanning meanwhile never finds half a file, and a copy that
// fails leaves nothing behind.
#include "setup/mirror_transfers.h"

#include "playback/catalogue.h"
#include "playback/settings.h"

// Not an animation name, so a scan never offers it.
#define COPY_TEMP_NAME "~ORVCOPY.TMP"

static BOOL BuildPath(LPSTR path, LPCSTR dir, LPCSTR name) {
  if (lstrlen(dir) + lstrlen(name) >= TRANSFER_PATH_SIZE) return FALSE;
  lstrcpy(path, dir);
  lstrcat(path, name);
  return TRUE;
}

static BOOL MirrorFileExists(LPCSTR path) {
  struct dos_stat_t status;

  return dos_stat(path, &status) == 0;
}

static int Ask(HWND owner, LPCSTR format, const AnimationEntry *entry) {
  char text[256];

  wsprintf(text, format, (LPSTR)entry->name, (UINT)entry->sizeTenths / 10, (UINT)entry->sizeTenths % 10);
  return MessageBox(owner, text, "Orvanta", MB_YESNO);
}

static void OfferDeletion(HWND owner, AnimationEntry *entry, LPCSTR mirrorPath) {
  char text[256];

  if (Ask(owner, "Are you sure you wish to delete %s (%d.%dMb) from the hard drive?", entry) != IDYES) return;
  if (dos_remove(mirrorPath) == 0) return;
  wsprintf(text, "Error deleting %s", (LPSTR)mirrorPath);
  MessageBox(owner, text, "Orvanta", MB_OK);
}

static void OfferCopy(HWND owner, AnimationEntry *entry, int index) {
  if (Ask(owner, "Are you sure you wish to copy file %s (%d.%dMb) to the hard drive?", entry) != IDYES) return;
  // A failed copy is not reported; the entry is simply not on the disk.
  if (CopyToMirror(index) != CopyDone) entry->onHardDisk = 0;
}

void ApplyMirrorTransfers(HWND owner) {
  char mirrorPath[TRANSFER_PATH_SIZE];
  int i;

  for (i = theCatalogue.count - 1; i >= 0; i--) {
    AnimationEntry *entry = &theCatalogue.entries[i];
    if (!BuildPath(mirrorPath, theSettings.mirrorDir, entry->name)) continue;
    if (MirrorFileExists(mirrorPath)) {
      if (!entry->onHardDisk) OfferDeletion(owner, entry, mirrorPath);
    } else {
      if (entry->onHardDisk) OfferCopy(owner, entry, i);
    }
  }
}

// Moves the whole file through the buffer; FALSE when a read or a write
// failed or the disk could not take it all.
static BOOL CopyBlocks(DOSFILE *source, DOSFILE *target) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, TRANSFER_BUFFER_SIZE);
  LPSTR transferBuffer;
  size_t got;
  BOOL whole = TRUE;

  if (!block) return FALSE;
  transferBuffer = (LPSTR)GlobalLock(block);
  if (!transferBuffer) {
    GlobalFree(block);
    return FALSE;
  }
  while ((got = dos_fread(transferBuffer, 1, TRANSFER_BUFFER_SIZE, source)) != 0) {
    if (dos_fwrite(transferBuffer, 1, got, target) != got) {
      whole = FALSE;
      break;
    }
  }
  if (dos_ferror(source)) whole = FALSE;
  GlobalUnlock(block);
  GlobalFree(block);
  return whole;
}

CopyResult CopyToMirror(int index) {
  const AnimationEntry *entry = &theCatalogue.entries[index];
  char sourcePath[TRANSFER_PATH_SIZE], targetPath[TRANSFER_PATH_SIZE], tempPath[TRANSFER_PATH_SIZE];
  DOSFILE *source, *target;
  HCURSOR previous;
  BOOL whole;

  if (!BuildPath(sourcePath, theSettings.cdRoot, entry->name)) return CopySourceFailed;
  source = dos_fopen(sourcePath, "rb");
  if (!source) return CopySourceFailed;
  if (!BuildPath(targetPath, theSettings.mirrorDir, entry->name) ||
      !BuildPath(tempPath, theSettings.mirrorDir, COPY_TEMP_NAME)) {
    dos_fclose(source);
    return CopyTargetFailed;
  }
  // What an earlier copy cut short by a crash left behind.
  dos_remove(tempPath);
  target = dos_fopen(tempPath, "wb");
  if (!target) {
    dos_fclose(source);
    return CopyTargetFailed;
  }
  previous = SetCursor(LoadCursor(0, IDC_WAIT));
  whole = CopyBlocks(source, target);
  SetCursor(previous);
  if (dos_fclose(target) != 0) whole = FALSE;
  dos_fclose(source);
  if (whole && dos_rename(tempPath, targetPath) == 0) return CopyDone;
  dos_remove(tempPath);
  return CopyIncomplete;
}
