// The program's resource ids, shared by the resource script and the code.
// Only #define lines, so that the resource compiler reads it too.
#pragma once

// The program's icon.
#define IDI_ORVANTA 100

// Dialogs.
#define IDD_LEAVE_MESSAGE 105
#define IDD_CHANGE_PASSWORD 2000
#define IDD_PASSWORD_PROMPT 2001
#define IDD_INVALID_PASSWORD 2002
#define IDD_SETUP 2003
#define IDD_WHILE_YOU_WERE_OUT 2004

// Strings.
#define IDS_INI_FILE_NAME 1001
#define IDS_PASSWORD_SECTION 1002
#define IDS_PASSWORD_KEY 1003
#define IDS_PASSWORD_MISMATCH 1004
#define IDS_CHANGE_PASSWORD_CAPTION 1005
#define IDS_OLD_PASSWORD_WRONG 1006
#define IDS_SECTION_NAME 1007
#define IDS_HELP_NO_MEMORY 1008
#define IDS_HELP_FILE_NAME 1009
#define IDS_NEED_FROM 1010
#define IDS_NEED_MESSAGE 1011

// Setup dialog controls.
#define IDC_BROWSE 3
#define IDC_PASSWORD_PROTECTED 125
#define IDC_SET_PASSWORD 126
#define IDC_ANIMATION_LIST 1002
#define IDC_SHUFFLE 1006
#define IDC_MUTE 1007
#define IDC_ENABLED 1008
#define IDC_ON_HARD_DISK 1009
#define IDC_INVERT_ALL 1010
#define IDC_SETUP_HELP 1016
#define IDC_ENABLE_ALL 1020

// Change-password dialog controls.
#define IDC_OLD_PASSWORD_LABEL 100
#define IDC_NEW_PASSWORD_LABEL 101
#define IDC_RETYPE_PASSWORD_LABEL 102
#define IDC_OLD_PASSWORD 104
#define IDC_NEW_PASSWORD 105
#define IDC_RETYPE_PASSWORD 106
#define IDC_CHANGE_PASSWORD_HELP 109

// Password prompt and wrong-password box controls.
#define IDC_PASSWORD_LABEL 103
#define IDC_PASSWORD 107
#define IDC_WARNING_ICON 108
#define IDC_LEAVE_MESSAGE 1017

// Leave-a-message dialog controls.
#define IDC_LEAVE_FROM 1018
#define IDC_LEAVE_TEXT 1019

// "While you were out..." dialog controls.
#define IDC_SHOWN_TEXT 1012
#define IDC_SHOWN_FROM 1013
#define IDC_NEXT_MESSAGE 1014
#define IDC_SHOWN_TIME 1015
#define IDC_PREVIOUS_MESSAGE 1010
