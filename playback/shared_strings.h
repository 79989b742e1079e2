// The texts of the string table that name the settings file, its sections
// and keys, and the password dialogs' messages, in fixed process-wide
// buffers; a capacity counts the terminating NUL.
#ifndef ORVANTA_PLAYBACK_SHARED_STRINGS_H
#define ORVANTA_PLAYBACK_SHARED_STRINGS_H

#include "win16.h"

#define IDS_INIFILENAME 1001
#define IDS_PASSWORDSECTION 1002
#define IDS_PASSWORDKEY 1003
#define IDS_MISMATCHTEXT 1004
#define IDS_CHANGECAPTION 1005
#define IDS_OLDWRONGTEXT 1006
#define IDS_SECTIONNAME 1007
#define IDS_HELPMEMORYTEXT 1008
#define IDS_HELPFILENAME 1009

extern char SectionName[40];
extern char IniFileName[13];
extern char PasswordSection[22];
extern char PasswordKey[16];
extern char MismatchText[255];
extern char ChangeCaption[30];
extern char OldWrongText[255];
extern char HelpFileName[13];
extern char HelpMemoryText[255];

// Loads every shared string but SectionName, which the main entry loads.
void LoadSharedStrings(void);

#endif
