#include "playback/shared_strings.h"

#include "shell/shell.h"

char SectionName[40];
char IniFileName[13];
char PasswordSection[22];
char PasswordKey[16];
char MismatchText[255];
char ChangeCaption[30];
char OldWrongText[255];
char HelpFileName[13];
char HelpMemoryText[255];

void LoadSharedStrings(void) {
  LoadString(programInstance, IDS_INIFILENAME, IniFileName, sizeof IniFileName);
  LoadString(programInstance, IDS_PASSWORDSECTION, PasswordSection, sizeof PasswordSection);
  LoadString(programInstance, IDS_PASSWORDKEY, PasswordKey, sizeof PasswordKey);
  LoadString(programInstance, IDS_MISMATCHTEXT, MismatchText, sizeof MismatchText);
  LoadString(programInstance, IDS_CHANGECAPTION, ChangeCaption, sizeof ChangeCaption);
  LoadString(programInstance, IDS_OLDWRONGTEXT, OldWrongText, sizeof OldWrongText);
  LoadString(programInstance, IDS_HELPFILENAME, HelpFileName, sizeof HelpFileName);
  LoadString(programInstance, IDS_HELPMEMORYTEXT, HelpMemoryText, sizeof HelpMemoryText);
}
