// Ids of the dialog tests' templates and controls.
#pragma once

#define IDD_BASIC 100
#define IDD_KEYBOARD 101
#define IDD_NO_DEFAULT 102
#define IDD_MULTILINE 103
#define IDD_TWO_FIELDS 104
#define IDD_SHOWN 105
// Its template is found but holds a control of an unknown class, so making it fails with -1.
#define IDD_BROKEN 106
#define IDD_PAINT 108
#define IDD_RADIOS 109

#define IDC_NAME_LABEL 10
// The first tab stop of IDD_BASIC. A modal test spells this 11 out in an event line, so both must
// change together.
#define IDC_NAME 11

#define IDC_FIELD 201
#define IDC_CHECK 202
#define IDC_RADIO1 203
#define IDC_RADIO2 204
#define IDC_RADIO3 205
#define IDC_APPLY 206
#define IDC_DISABLED 207
#define IDC_HIDDEN 208
#define IDC_FIELD_LABEL 209

#define IDC_FIRST 301
#define IDC_SECOND 302
#define IDC_NOTES 303
#define IDC_LINES 304
#define IDC_MESSAGE 305

#define IDC_RED 401
#define IDC_GREEN 402
#define IDC_BLUE 403
