// The program's compiled resources hold every dialog, string and icon it
// loads, with the ids, captions, fonts and controls its code relies on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resource/resources.h"
#include "support/headless_system.h"
#include "win16.h"
#include "win16/resource_table.h"

// Compares a compiled resource table with expected values spelled out here, so a moved control, a
// changed caption or a lost style shows up as a failure. The fixture passes win16_module_resources
// to the headless system through resources(), and the dialog tests fetch templates by id through
// that system's lookup. kDialogs describes whole templates, while kControls picks out single
// controls by dialog id and position, so the two tables depend on the same control order. The last
// two tests cover strings, the icon and the module definition, partly through LoadString and
// LoadIcon and partly by reading the table directly.
extern "C" const Win16ResourceTable win16_module_resources;

namespace {

class OrvantaResourcesTest : public test::HeadlessSystemTest {
 protected:
  const Win16ResourceTable *resources() const override { return &win16_module_resources; }
  HINSTANCE program() { return system().program_instance(); }
  // Gives null for an id with no template, so the tests assert on the result before they read a
  // field through it.
  const Win16DialogTemplate *dialog(int id) { return system().resources().find_dialog(program(), MAKEINTRESOURCE(id)); }
};

// One template's expected header and control list. Position and size are in dialog units, as the
// template stores them, and are compared without scaling.
struct DialogCase {
  int id;
  const char *caption;
  int16_t x, y, cx, cy;
  uint32_t style;
  std::vector<int16_t> controls;  // ids in template order, which is the tab order
};

// Setup has no system menu; the password dialogs are shown by their code
// or by the modal loop, so their templates are not visible.
constexpr uint32_t kFrame = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
// Differs from kShown only in lacking WS_VISIBLE. The style is compared for equality, so one extra
// bit in a template is enough to fail.
constexpr uint32_t kHidden = kFrame | WS_SYSMENU;
constexpr uint32_t kShown = kFrame | WS_SYSMENU | WS_VISIBLE;

// The id -1 may repeat, so position and not id tells such controls apart. Counting from 0 in
// dialog 2003, entry 3 is a -1, entry 4 is 1002 and entry 11 is 125; kControls uses those same
// positions.
const DialogCase kDialogs[] = {
    {2003,
     "Orvanta Setup",
     0,
     0,
     194,
     199,
     kFrame | WS_VISIBLE,
     {1, 1016, 2, -1, 1002, 1006, 1007, -1, 1008, 1009, -1, 125, 126, 3, 1010, 1020, -1, -1}},
    {2000, "Change Password", 8, 16, 174, 79, kHidden, {100, 104, 101, 105, 102, 106, 1, 109, 2}},
    {2001, "Orvanta", 0, 0, 170, 96, kHidden, {-1, 103, 107, 1, 2, 108, 1017}},
    {2002, "Orvanta", 8, 16, 174, 79, kHidden, {108, -1, 1}},
    {105, "Orvanta", 0, 0, 226, 134, kShown, {-1, 1018, -1, 1019, -1, 1, 2}},
    {2004, "Orvanta: While you were out...", 0, 0, 227, 152, kShown, {-1, 1015, -1, 1013, -1, 1012, -1, 1010, 1014, 1}},
};

TEST_F(OrvantaResourcesTest, DialogsHaveTheirCaptionsFontsAndControls) {
  for (const auto &c : kDialogs) {
    const Win16DialogTemplate *d = dialog(c.id);
    // A fatal check, because the lines below dereference d. It ends the whole test, so later rows
    // are not looked at.
    ASSERT_NE(d, nullptr) << "dialog " << c.id;
    EXPECT_STREQ(d->caption, c.caption) << "dialog " << c.id;
    // Dialog units are derived from the font, so another face or size would rescale the dialog
    // even with the same coordinates.
    EXPECT_STREQ(d->font_face, "MS Sans Serif") << "dialog " << c.id;
    EXPECT_EQ(d->font_points, 8) << "dialog " << c.id;
    // Null means the template names no window class of its own and gets the standard dialog class.
    EXPECT_EQ(d->class_name, nullptr) << "dialog " << c.id;
    EXPECT_EQ(d->x, c.x) << "dialog " << c.id;
    EXPECT_EQ(d->y, c.y) << "dialog " << c.id;
    EXPECT_EQ(d->cx, c.cx) << "dialog " << c.id;
    EXPECT_EQ(d->cy, c.cy) << "dialog " << c.id;
    EXPECT_EQ(d->style, c.style) << "dialog " << c.id << std::hex << ": style 0x" << d->style;
    EXPECT_EQ(d->ex_style, 0u) << "dialog " << c.id;
    // Comparing the lists whole catches a missing, extra or reordered control at once, and the
    // failure prints both lists.
    std::vector<int16_t> ids;
    for (uint16_t i = 0; i < d->item_count; ++i) ids.push_back(d->items[i].id);
    EXPECT_EQ(ids, c.controls) << "dialog " << c.id;
  }
}

// Expectations for one control, found by position because ids such as -1 are not unique. Style
// bits named in none of type, has and lacks are not checked, apart from the child and visible bits
// that the test demands of each row.
struct ControlCase {
  int dialog;
  int index;  // in template order
  const char *class_name;
  const char *text;
  int type;  // the low style bits that give a button's or a static's kind; -1 for other classes
  // These bits must all be set; 0 asks for nothing.
  uint32_t has;
  // None of these bits may be set; 0 forbids nothing.
  uint32_t lacks;
};

// Order matters for labels: in dialog 2003 the "&Animations:" static at 3 comes right before the
// list box at 4, since a static's mnemonic moves the focus to the control after it.
const ControlCase kControls[] = {
    {2003, 0, "BUTTON", "&OK", BS_DEFPUSHBUTTON, WS_TABSTOP, 0},
    {2003, 3, "STATIC", "&Animations:", SS_LEFT, WS_GROUP, 0},
    {2003, 4, "LISTBOX", "", -1, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS, LBS_SORT},
    {2003, 5, "BUTTON", "Shu&ffle", BS_AUTOCHECKBOX, WS_TABSTOP, 0},
    {2003, 8, "BUTTON", "&Enabled", BS_CHECKBOX, WS_TABSTOP | WS_DISABLED, 0},
    {2003, 9, "BUTTON", "On Hard &Disk", BS_CHECKBOX, WS_TABSTOP | WS_DISABLED, 0},
    {2003, 10, "BUTTON", "Password Options", BS_GROUPBOX, 0, 0},
    {2003, 11, "BUTTON", "&Password Protected", BS_CHECKBOX, WS_GROUP | WS_TABSTOP, WS_DISABLED},
    {2003, 12, "BUTTON", "&Set Password...", BS_PUSHBUTTON, WS_GROUP | WS_TABSTOP, 0},
    {2003, 17, "STATIC", "#100", SS_ICON, 0, 0},
    {2000, 1, "EDIT", "", -1, ES_PASSWORD | WS_BORDER | WS_TABSTOP, ES_MULTILINE},
    {2000, 4, "STATIC", "&Retype New Password:", SS_LEFT, 0, 0},
    {2001, 0, "STATIC",
     "The screen saver you are using is password protected.  You must type in the screen saver password to turn off "
     "the screen saver.",
     SS_LEFT, 0, 0},
    {2001, 2, "EDIT", "", -1, ES_PASSWORD | WS_BORDER | WS_TABSTOP, 0},
    {2001, 5, "STATIC", "", SS_ICON, 0, 0},
    {2001, 6, "BUTTON", "&Leave A Message", BS_PUSHBUTTON, 0, 0},
    {2002, 1, "STATIC", "Incorrect password;\n\nCheck your screen saver password and try again.", SS_LEFT, 0, 0},
    {105, 0, "STATIC", "&From:", SS_RIGHT, 0, 0},
    {105, 1, "EDIT", "", -1, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, ES_MULTILINE},
    {105, 3, "EDIT", "", -1, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_BORDER | WS_TABSTOP, ES_READONLY},
    {105, 4, "STATIC", "#100", SS_ICON, 0, 0},
    {2004, 1, "EDIT", "", -1, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER, WS_TABSTOP},
    {2004, 5, "EDIT", "", -1, ES_READONLY | ES_MULTILINE | WS_BORDER, WS_TABSTOP},
    {2004, 9, "BUTTON", "&OK", BS_DEFPUSHBUTTON, 0, 0},
};

TEST_F(OrvantaResourcesTest, ControlsHaveTheirKindsTextsAndStyles) {
  for (const auto &c : kControls) {
    std::string label = "dialog " + std::to_string(c.dialog) + " control " + std::to_string(c.index);
    const Win16DialogTemplate *d = dialog(c.dialog);
    ASSERT_NE(d, nullptr) << label;
    // Keeps the index inside the template's items; a shortened dialog fails here instead of being
    // read past its end.
    ASSERT_LT(c.index, d->item_count) << label;
    const Win16DialogItem &item = d->items[c.index];
    EXPECT_STREQ(item.class_name, c.class_name) << label;
    EXPECT_STREQ(item.text, c.text) << label;
    // Comparing with the full mask requires both bits, where a plain non-zero test would accept
    // either one.
    EXPECT_EQ(item.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << label;
    if (c.type >= 0) {
      // The kind is a number in the low bits, not a set of flags, so it is masked out and compared
      // for equality. BS_DEFPUSHBUTTON is 1, BS_CHECKBOX 2 and BS_AUTOCHECKBOX 3, so a bit test
      // would take an auto check box for a plain one.
      uint32_t mask = std::string(c.class_name) == "BUTTON" ? BS_TYPEMASK : SS_TYPEMASK;
      EXPECT_EQ(static_cast<int>(item.style & mask), c.type) << label;
    }
    EXPECT_EQ(item.style & c.has, c.has) << label;
    EXPECT_EQ(item.style & c.lacks, 0u) << label;
  }
}

TEST_F(OrvantaResourcesTest, StringTableHoldsTheProgramsTexts) {
  const std::pair<UINT, const char *> strings[] = {
      {1001, "control.ini"},
      {1002, "ScreenSaver"},
      {1003, "Password"},
      {1004, "The values for New Password and Retype New Password do not match.\n\nTry again."},
      {1005, "Change Password"},
      {1006, "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again."},
      {1007, "Screen Saver.Orvanta"},
      {1008,
       "Not enough memory to start Help.\n\nQuit one or more applications to increase available memory, and then try "
       "again."},
      {1009, "control.hlp"},
      {1010, "Please enter something in the \"From\" field."},
      {1011, "Please enter something in the \"Message\" field."},
  };
  for (const auto &[id, text] : strings) {
    char buffer[256];
    // LoadString returns the number of characters copied without the NUL, which is why strlen is
    // the match. A text of 256 characters or more would be cut and fail here.
    EXPECT_EQ(LoadString(program(), id, buffer, sizeof buffer), static_cast<int>(std::strlen(text))) << "string " << id;
    EXPECT_STREQ(buffer, text) << "string " << id;
  }
  // The count ties the table to the list above: a string added to the resources needs a row here
  // too.
  EXPECT_EQ(win16_module_resources.string_count, std::size(strings)) << "a string the program does not use";
}

TEST_F(OrvantaResourcesTest, IconAndModuleDefinition) {
  // The same icon that the SS_ICON statics in kControls name by the text "#100".
  HICON icon = LoadIcon(program(), MAKEINTRESOURCE(100));
  ASSERT_NE(icon, 0);
  const Win16IconResource *image = system().resources().icon(icon);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 32);
  EXPECT_EQ(image->height, 32);

  EXPECT_STREQ(win16_module_resources.module_name, "ORVANTA");
  // Windows 3.x recognises a screen saver by the SCRNSAVE prefix of its module description.
  EXPECT_STREQ(win16_module_resources.description, "SCRNSAVE : Orvanta");
  const std::pair<const char *, uint16_t> exports[] = {{"SCREENSAVERPROC", 1},    {"SCREENSAVERCONFIGUREDIALOG", 2},
                                                       {"DLGCHANGEPASSWORD", 3},  {"DLGGETPASSWORD", 4},
                                                       {"DLGINVALIDPASSWORD", 5}, {"HELPMESSAGEFILTERHOOKFUNCTION", 6}};
  // Fatal, so that the loop does not index past a shorter export table. The comparison goes by
  // position, so the order of the exports counts as well as their ordinals.
  ASSERT_EQ(win16_module_resources.export_count, std::size(exports));
  for (size_t i = 0; i < std::size(exports); ++i) {
    EXPECT_STREQ(win16_module_resources.exports[i].name, exports[i].first);
    EXPECT_EQ(win16_module_resources.exports[i].ordinal, exports[i].second) << exports[i].first;
  }
}

}  // namespace
