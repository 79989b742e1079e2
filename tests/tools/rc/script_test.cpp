// Small scripts and what the compiler makes of them.
#include <gtest/gtest.h>

#include "compile.h"
#include "source_files.h"
#include "support/compile_memory.h"
#include "win16/controls.h"
#include "win16/user.h"

namespace {

using test::compile_memory;
using test::compile_text;

constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;

struct ControlCase {
  const char *line;
  int16_t id;
  const char *class_name;
  const char *text;
  uint32_t style;
  uint32_t ex_style;
  int16_t x, cx, cy;
};

// Each short form with its default style, and styles OR'd in or cleared
// with NOT after the position.
const ControlCase kControls[] = {
    {R"(LTEXT "Left", 5, 1, 2, 3, 4)", 5, "STATIC", "Left", SS_LEFT | WS_GROUP | kChild, 0, 1, 3, 4},
    {R"(RTEXT "Right", 6, 1, 2, 3, 4)", 6, "STATIC", "Right", SS_RIGHT | WS_GROUP | kChild, 0, 1, 3, 4},
    {R"(CTEXT "Centre", 7, 1, 2, 3, 4)", 7, "STATIC", "Centre", SS_CENTER | WS_GROUP | kChild, 0, 1, 3, 4},
    {R"(PUSHBUTTON "Push", 8, 1, 2, 3, 4)", 8, "BUTTON", "Push", BS_PUSHBUTTON | WS_TABSTOP | kChild, 0, 1, 3, 4},
    {R"(DEFPUSHBUTTON "OK", IDOK, 1, 2, 3, 4)", 1, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | kChild, 0, 1, 3, 4},
    {R"(CHECKBOX "Check", 9, 1, 2, 3, 4)", 9, "BUTTON", "Check", BS_CHECKBOX | WS_TABSTOP | kChild, 0, 1, 3, 4},
    {R"(AUTOCHECKBOX "Auto", 10, 1, 2, 3, 4)", 10, "BUTTON", "Auto", BS_AUTOCHECKBOX | WS_TABSTOP | kChild, 0, 1, 3, 4},
    {R"(RADIOBUTTON "Radio", 11, 1, 2, 3, 4)", 11, "BUTTON", "Radio", BS_RADIOBUTTON | WS_TABSTOP | kChild, 0, 1, 3, 4},
    {R"(GROUPBOX "Group", -1, 1, 2, 3, 4)", -1, "BUTTON", "Group", BS_GROUPBOX | kChild, 0, 1, 3, 4},
    {R"(EDITTEXT 12, 1, 2, 3, 4)", 12, "EDIT", "", ES_LEFT | WS_BORDER | WS_TABSTOP | kChild, 0, 1, 3, 4},
    {R"(LISTBOX 13, 1, 2, 3, 4)", 13, "LISTBOX", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | kChild, 0, 1, 3, 4},
    {R"(ICON 100, 14, 1, 2)", 14, "STATIC", "#100", SS_ICON | kChild, 0, 1, 0, 0},
    {R"(ICON "moon", 15, 1, 2, 18, 20)", 15, "STATIC", "moon", SS_ICON | kChild, 0, 1, 18, 20},
    {R"(ICON "", 16, 1, 2, 18, 20)", 16, "STATIC", "", SS_ICON | kChild, 0, 1, 18, 20},
    {R"(LTEXT "a", 17, 1, 2, 3, 4, NOT WS_GROUP)", 17, "STATIC", "a", SS_LEFT | kChild, 0, 1, 3, 4},
    {R"(PUSHBUTTON "b", 18, 1, 2, 3, 4, WS_DISABLED | NOT WS_VISIBLE)", 18, "BUTTON", "b",
     BS_PUSHBUTTON | WS_TABSTOP | WS_CHILD | WS_DISABLED, 0, 1, 3, 4},
    {R"(EDITTEXT 19, 1, 2, 3, 4, ES_READONLY | ES_MULTILINE | NOT WS_TABSTOP)", 19, "EDIT", "",
     ES_READONLY | ES_MULTILINE | WS_BORDER | kChild, 0, 1, 3, 4},
    {R"(LISTBOX 20, 1, 2, 3, 4, LBS_USETABSTOPS | WS_TABSTOP)", 20, "LISTBOX", "",
     LBS_NOTIFY | LBS_USETABSTOPS | WS_BORDER | WS_VSCROLL | WS_TABSTOP | kChild, 0, 1, 3, 4},
    {R"(CONTROL "c", 21, "OwnClass", 0x12, 1, 2, 3, 4, WS_EX_TOPMOST)", 21, "OwnClass", "c", 0x12 | kChild,
     WS_EX_TOPMOST, 1, 3, 4},
    {R"(CONTROL "", 22, button, BS_AUTOCHECKBOX | NOT WS_VISIBLE, 1, 2, 3, 4)", 22, "BUTTON", "",
     BS_AUTOCHECKBOX | WS_CHILD, 0, 1, 3, 4},
    {R"(CONTROL 100, 65535, STATIC, SS_ICON, 1, 2, 3, 4)", -1, "STATIC", "#100", SS_ICON | kChild, 0, 1, 3, 4},
    {R"(PUSHBUTTON "Sum", (20 + 3) * 2, -1, 2, 3, 4)", 46, "BUTTON", "Sum", BS_PUSHBUTTON | WS_TABSTOP | kChild, 0, -1,
     3, 4},
};

TEST(ScriptTest, ControlsTakeTheirClassicDefaultsAndTheStylesGiven) {
  for (const auto &c : kControls) {
    auto script = compile_text(std::string("1 DIALOG 0, 0, 100, 50\nBEGIN\n    ") + c.line + "\nEND\n");
    ASSERT_TRUE(script.ok()) << c.line << ": " << script.error();
    ASSERT_EQ(script->dialogs.size(), 1u) << c.line;
    ASSERT_EQ(script->dialogs[0].items.size(), 1u) << c.line;
    const rc::DialogItem &item = script->dialogs[0].items[0];
    EXPECT_EQ(item.id, c.id) << c.line;
    EXPECT_EQ(item.class_name, c.class_name) << c.line;
    EXPECT_EQ(item.text, c.text) << c.line;
    EXPECT_EQ(item.style, c.style) << c.line << std::hex << " style 0x" << item.style << " wanted 0x" << c.style;
    EXPECT_EQ(item.ex_style, c.ex_style) << c.line;
    EXPECT_EQ(item.x, c.x) << c.line;
    EXPECT_EQ(item.y, 2) << c.line;
    EXPECT_EQ(item.cx, c.cx) << c.line;
    EXPECT_EQ(item.cy, c.cy) << c.line;
  }
}

struct DialogCase {
  const char *name;
  const char *header;
  uint32_t style;
  const char *caption;  // null: none
  const char *font_face;
  int16_t font_points;
};

const DialogCase kDialogs[] = {
    {"no statements", "", WS_POPUP | WS_BORDER | WS_SYSMENU, nullptr, nullptr, 0},
    {"a caption without a style", "CAPTION \"Hello\"\n", WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION, "Hello",
     nullptr, 0},
    {"a style replaces the default", "STYLE DS_MODALFRAME | WS_POPUP\nCAPTION \"Hi\"\n", DS_MODALFRAME | WS_POPUP, "Hi",
     nullptr, 0},
    {"a font sets DS_SETFONT", "STYLE WS_POPUP | WS_VISIBLE\nFONT 8, \"MS Sans Serif\"\n",
     WS_POPUP | WS_VISIBLE | DS_SETFONT, nullptr, "MS Sans Serif", 8},
    {"statements in any order, names in any case", "font 10, \"Tms Rmn\"\nstyle WS_CHILD\ncaption \"\"\n",
     WS_CHILD | DS_SETFONT, "", "Tms Rmn", 10},
};

TEST(ScriptTest, DialogStatementsSetStyleCaptionAndFont) {
  for (const auto &c : kDialogs) {
    auto script = compile_text(std::string("1 DIALOG DISCARDABLE 3, 4, 100, 50\n") + c.header + "BEGIN\nEND\n");
    ASSERT_TRUE(script.ok()) << c.name << ": " << script.error();
    const rc::Dialog &d = script->dialogs.at(0);
    EXPECT_EQ(d.style, c.style) << c.name << std::hex << " style 0x" << d.style;
    EXPECT_EQ(d.caption.has_value(), c.caption != nullptr) << c.name;
    if (c.caption && d.caption) {
      EXPECT_EQ(*d.caption, c.caption) << c.name;
    }
    EXPECT_EQ(d.font_face.has_value(), c.font_face != nullptr) << c.name;
    if (c.font_face && d.font_face) {
      EXPECT_EQ(*d.font_face, c.font_face) << c.name;
    }
    EXPECT_EQ(d.font_points, c.font_points) << c.name;
    EXPECT_EQ(d.x, 3) << c.name;
    EXPECT_EQ(d.cy, 50) << c.name;
  }
}

TEST(ScriptTest, ResourcesAreNamedByNumberOrByUpperCasedName) {
  auto script = compile_text(
      "setup DIALOG 0, 0, 10, 10\nCLASS \"OwnDialog\"\n{\n}\n"
      "\"About Box\" DIALOG 0, 0, 10, 10 BEGIN END\n"
      "2003 DIALOG 0, 0, 10, 10 BEGIN END\n");
  ASSERT_TRUE(script.ok()) << script.error();
  ASSERT_EQ(script->dialogs.size(), 3u);
  EXPECT_EQ(script->dialogs[0].name.name, "SETUP");
  EXPECT_EQ(script->dialogs[0].class_name.value_or(""), "OwnDialog");
  EXPECT_EQ(script->dialogs[1].name.name, "ABOUT BOX");
  EXPECT_TRUE(script->dialogs[2].name.numeric());
  EXPECT_EQ(script->dialogs[2].name.id, 2003);
}

TEST(ScriptTest, StringsTakeTheClassicEscapes) {
  auto script = compile_text(R"(STRINGTABLE
BEGIN
    1 "plain"
    2, "tab\there"
    3 "two\nlines"
    4 "say ""hi"""
    5 "back\\slash and \"quotes\""
    6 "\x41\102\q"
END
STRINGTABLE DISCARDABLE { 7, "" }
)");
  ASSERT_TRUE(script.ok()) << script.error();
  const std::pair<uint16_t, std::string> expected[] = {
      {1, "plain"}, {2, "tab\there"}, {3, "two\nlines"}, {4, "say \"hi\""}, {5, "back\\slash and \"quotes\""},
      {6, "AB\\q"}, {7, ""}};
  ASSERT_EQ(script->strings.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(script->strings[i].id, expected[i].first);
    EXPECT_EQ(script->strings[i].text, expected[i].second) << "string " << expected[i].first;
  }
}

TEST(ScriptTest, PreprocessorReadsHeadersDefinesAndConditions) {
  auto script = compile_memory({
      {"ids.h", R"(// A header shared with C code: only its #define lines count.
#ifndef IDS_H
#define IDS_H
#define IDS_BASE 1000
#define IDS_FIRST (IDS_BASE + 1)
#define IDD_MAIN 7 /* the main dialog */
typedef struct { int x; char c; } Ignored;
const char *text = "#define NOT_THIS 1";
/* #define NOR_THIS 2
*/
#endif
)"},
      {"inc/shared.h", "#define IDC_SHARED 42\n"},
      {"test.rc", R"(#include "ids.h"
#include "ids.h"
#include "inc/shared.h"
#define IDS_SECOND IDS_FIRST + 1
#ifdef NOT_THIS
#error the string in the header was read as a directive
#endif
#ifdef NOR_THIS
#error the comment in the header was read as a directive
#endif
#ifdef IDS_H
#define LABEL "defined"
#else
#define LABEL "undefined"
#endif
#define GONE 1
#undef GONE
#ifndef GONE
#define KEPT 5
#endif
STRINGTABLE /* a comment
               across lines */ BEGIN
    IDS_FIRST, LABEL  // a trailing comment
    IDS_SECOND, "second"
    KEPT "kept"
END
IDD_MAIN DIALOG 0, 0, 10, 10
BEGIN
    PUSHBUTTON "x", IDC_SHARED, 0, 0, 1, 1
END
)"},
  });
  ASSERT_TRUE(script.ok()) << script.error();
  ASSERT_EQ(script->strings.size(), 3u);
  EXPECT_EQ(script->strings[0].id, 1001);
  EXPECT_EQ(script->strings[0].text, "defined");
  EXPECT_EQ(script->strings[1].id, 1002);
  EXPECT_EQ(script->strings[2].id, 5);
  ASSERT_EQ(script->dialogs.size(), 1u);
  EXPECT_EQ(script->dialogs[0].name.id, 7);
  EXPECT_EQ(script->dialogs[0].items.at(0).id, 42);
}

TEST(ScriptTest, IncludeFilesAreFoundInTheIncludeFolders) {
  rc::SourceFiles files = rc::memory_files({{"scripts/test.rc", "#include \"ids.h\"\nSTRINGTABLE { ID_ONE \"one\" }\n"},
                                            {"headers/ids.h", "#define ID_ONE 1\n"}});
  files.include_dirs = {"headers"};
  auto script = rc::compile_script("scripts/test.rc", "", files);
  ASSERT_TRUE(script.ok()) << script.error();
  EXPECT_EQ(script->strings.at(0).id, 1);
}

}  // namespace
