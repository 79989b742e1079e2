// Ids of the demonstration's dialog and controls, for its script and code.
#pragma once

#define IDD_DEMO 100

#define IDC_DEMO_ICON 100
#define IDC_ANIMATIONS 101
#define IDC_SHUFFLE 102
#define IDC_MUTE 103
#define IDC_NAME 104
#define IDC_PASSWORD 105
#define IDC_NOTES 106
#define IDC_ABOUT 107
