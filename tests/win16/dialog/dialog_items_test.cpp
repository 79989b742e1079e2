// Reaching controls by id: texts, numbers, check marks and the search for
// the next tab stop or group member.
#include <gtest/gtest.h>

#include "support/dialog_fixture.h"

namespace dlgtest {
namespace {

// Checks the calls that address a dialog's controls by id, on an unowned IDD_KEYBOARD dialog that
// SetUp makes anew for each test. Texts and numbers are written to the edit IDC_FIELD and read
// back, check marks go through the check box and the radio buttons, and a table drives the tab and
// group searches. Id 999 is used for a control that the dialog does not have.
class DialogItemsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dlg = make_dialog(IDD_KEYBOARD, 0);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use dlg without
    // checking it.
    ASSERT_TRUE(dlg);
  }
  HWND dlg = 0;
};

TEST_F(DialogItemsTest, ControlsAreFoundByIdAndNothingElse) {
  HWND field = GetDlgItem(dlg, IDC_FIELD);
  ASSERT_TRUE(field);
  EXPECT_EQ(GetDlgCtrlID(field), IDC_FIELD);
  EXPECT_EQ(GetParent(field), dlg);
  EXPECT_EQ(GetDlgItem(dlg, 999), 0);
  EXPECT_EQ(GetDlgItem(0, IDC_FIELD), 0);
  EXPECT_EQ(GetDlgCtrlID(0), 0);
  EXPECT_EQ(SendDlgItemMessage(dlg, 999, WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(DialogItemsTest, GetDlgItemIntReadsNumbersAsTyped) {
  // value is the 16-bit result widened to UINT without its sign: -17 is expected as 65519, that is
  // 65536 - 17. Text that is out of range or not wholly a number gives 0 with translated FALSE,
  // which is what tells it from a real zero.
  struct Case {
    const char *text;
    BOOL is_signed;
    UINT value;
    BOOL translated;
  } cases[] = {
      {"42", FALSE, 42, TRUE},    {"  -17 ", TRUE, static_cast<UINT>(static_cast<uint16_t>(-17)), TRUE},
      {"-17", FALSE, 0, FALSE},   {"65535", FALSE, 65535, TRUE},
      {"65536", FALSE, 0, FALSE}, {"32767", TRUE, 32767, TRUE},
      {"32768", TRUE, 0, FALSE},  {"-32768", TRUE, static_cast<UINT>(static_cast<uint16_t>(-32768)), TRUE},
      {"12abc", FALSE, 0, FALSE}, {"", FALSE, 0, FALSE},
      {"-", TRUE, 0, FALSE},
  };
  for (const auto &c : cases) {
    SetDlgItemText(dlg, IDC_FIELD, c.text);
    // 2 is neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the check.
    BOOL translated = 2;
    EXPECT_EQ(GetDlgItemInt(dlg, IDC_FIELD, &translated, c.is_signed), c.value) << '"' << c.text << '"';
    EXPECT_EQ(translated, c.translated) << '"' << c.text << '"';
  }
  BOOL translated = 2;
  EXPECT_EQ(GetDlgItemInt(dlg, 999, &translated, FALSE), 0u);
  EXPECT_EQ(translated, FALSE);
}

TEST_F(DialogItemsTest, SetDlgItemIntWritesSignedAndUnsignedNumbers) {
  // The flag decides how the same 16 bits are read: 65535 is written as "65535" unsigned and as
  // "-1" signed.
  struct Case {
    UINT value;
    BOOL is_signed;
    const char *text;
  } cases[] = {
      {0, FALSE, "0"},
      {65535, FALSE, "65535"},
      {65535, TRUE, "-1"},
      {static_cast<UINT>(static_cast<uint16_t>(-32768)), TRUE, "-32768"},
  };
  for (const auto &c : cases) {
    SetDlgItemInt(dlg, IDC_FIELD, c.value, c.is_signed);
    char text[16] = {};
    GetDlgItemText(dlg, IDC_FIELD, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.value << (c.is_signed ? " signed" : " unsigned");
  }
}

TEST_F(DialogItemsTest, GetDlgItemTextKeepsToTheBuffer) {
  SetDlgItemText(dlg, IDC_FIELD, "Hello");
  char text[8] = "xxxxxxx";
  // The size counts the terminator: 3 leaves room for "He" and the zero, and the returned 2 leaves
  // the zero out.
  EXPECT_EQ(GetDlgItemText(dlg, IDC_FIELD, text, 3), 2);
  EXPECT_STREQ(text, "He");
  // The buffer still holds "He" here, so the empty string afterwards shows that a missing control
  // clears it.
  EXPECT_EQ(GetDlgItemText(dlg, 999, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(GetDlgItemText(dlg, IDC_FIELD, nullptr, 8), 0);
}

TEST_F(DialogItemsTest, CheckMarksGoThroughTheButtons) {
  CheckDlgButton(dlg, IDC_CHECK, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_CHECK), static_cast<UINT>(BST_CHECKED));
  CheckDlgButton(dlg, IDC_CHECK, BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_CHECK), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dlg, 999), 0u);

  CheckRadioButton(dlg, IDC_RADIO1, IDC_RADIO3, IDC_RADIO2);
  // The second choice has to clear IDC_RADIO2, which the first one set; only the last button may
  // stay checked.
  CheckRadioButton(dlg, IDC_RADIO1, IDC_RADIO3, IDC_RADIO3);
  EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO1), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO2), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO3), static_cast<UINT>(BST_CHECKED));
}

TEST_F(DialogItemsTest, TheTabAndGroupSearchesSkipWhatCannotTakeTheFocus) {
  // A null window becomes 0, so a search that finds nothing shows up as a plain mismatch of ids.
  auto id = [](HWND h) { return h ? GetDlgCtrlID(h) : 0; };
  struct Case {
    const char *name;
    int from;  // 0: no control
    bool group;
    bool previous;
    int found;
  } cases[] = {
      {"first tab stop", 0, false, false, IDC_FIELD},
      {"last tab stop", 0, false, true, IDCANCEL},
      {"after the label", IDC_FIELD_LABEL, false, false, IDC_FIELD},
      {"wrapping past the disabled and hidden", IDCANCEL, false, false, IDC_FIELD},
      {"next in the group", IDC_RADIO1, true, false, IDC_RADIO2},
      {"wrapping to the group's start", IDC_RADIO3, true, false, IDC_RADIO1},
      {"back to the group's end", IDC_RADIO1, true, true, IDC_RADIO3},
      {"a group of one", IDC_CHECK, true, false, IDC_CHECK},
  };
  for (const auto &c : cases) {
    // A null start means the search has no current control: forwards it gives the first tab stop,
    // backwards the last.
    HWND from = c.from ? GetDlgItem(dlg, c.from) : 0;
    HWND found = c.group ? GetNextDlgGroupItem(dlg, from, c.previous) : GetNextDlgTabItem(dlg, from, c.previous);
    EXPECT_EQ(id(found), c.found) << c.name;
  }
  EXPECT_EQ(GetNextDlgTabItem(0, 0, FALSE), 0);
}

}  // namespace
}  // namespace dlgtest
