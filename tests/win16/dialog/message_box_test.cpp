// MessageBox: its buttons and layout, its answers, its modal loop, and what
// it writes to the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialog_fixture.h"

namespace dlgtest {
namespace {

// Opens message boxes that a scripted user answers and checks their look, answers and trace.
// MessageBox returns only when the box is gone, so look_at_box, a WH_MSGFILTER hook, copies the
// box and its controls into the shared seen() while the loop runs, and the tests read that copy
// afterwards. The fixture installs the hook and empties the copy before each test; a test that
// inspects a second box must empty it again first.
struct Control {
  std::string cls;
  std::string text;
  int id;
  DWORD style;
  RECT rect;  // in the box's client area
};

// What the box looked like the first time its loop ran a message.
struct Seen {
  // Set with the first usable look; later hook calls then leave the record alone until a test
  // resets it.
  bool taken = false;
  HWND box = 0;
  RECT window{};
  RECT client{};
  std::string caption;
  DWORD ex_style = 0;
  std::vector<Control> controls;
  bool owner_enabled = true;
  int filter_code = -1;
};

Seen &seen() {
  static Seen s;
  return s;
}

// A test sets this before calling MessageBox so that the hook can note whether the owner is
// disabled while the box is up. With 0 there is no owner to ask and owner_enabled is recorded as
// true.
HWND watched_owner = 0;

LRESULT CALLBACK look_at_box(int code, WPARAM, LPARAM lParam) {
  Seen &s = seen();
  HWND box = GetActiveWindow();
  // Waits for an active window that is visible and has children. Returning without setting taken
  // lets a later message try again.
  if (s.taken || !box || !IsWindowVisible(box) || !GetWindow(box, GW_CHILD)) return 0;
  (void)lParam;
  s.taken = true;
  s.box = box;
  s.filter_code = code;
  GetWindowRect(box, &s.window);
  GetClientRect(box, &s.client);
  // Used in turn for the caption, class names and texts. Longer text is cut to 255 characters, as
  // happens to the 300-character text of the wrapping test.
  char text[256];
  GetWindowText(box, text, sizeof text);
  s.caption = text;
  s.ex_style = static_cast<DWORD>(GetWindowLong(box, GWL_EXSTYLE));
  s.owner_enabled = watched_owner ? IsWindowEnabled(watched_owner) : true;
  // Walks the children in z-order, which is the order the button checks later rely on.
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    Control ctl;
    GetClassName(c, text, sizeof text);
    ctl.cls = text;
    GetWindowText(c, text, sizeof text);
    ctl.text = text;
    ctl.id = GetDlgCtrlID(c);
    ctl.style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
    RECT r{};
    GetWindowRect(c, &r);
    // GetWindowRect answers in screen coordinates; both corners are moved into the box's client
    // area so that controls can be compared with each other and with client.
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ScreenToClient(box, &tl);
    ScreenToClient(box, &br);
    ctl.rect = {tl.x, tl.y, br.x, br.y};
    s.controls.push_back(ctl);
  }
  // Zero lets the message go on, so the scripted keys and clicks still reach the box.
  return 0;
}

class MessageBoxTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    seen() = {};
    watched_owner = 0;
    SetWindowsHook(WH_MSGFILTER, look_at_box);
  }
  void TearDown() override {
    UnhookWindowsHook(WH_MSGFILTER, look_at_box);
    DialogTest::TearDown();
  }

  // Copies the recorded buttons in the order the hook met them, so the copies outlast a reset of
  // seen().
  std::vector<Control> buttons() const {
    std::vector<Control> out;
    for (const auto &c : seen().controls)
      if (c.cls == "BUTTON" || c.cls == "Button") out.push_back(c);
    return out;
  }
  // Finds the first control of the class whose static type bits equal type, ignoring other style
  // bits, or null. The pointer leads into seen().controls and is no longer valid once seen() is
  // reset.
  const Control *control_of_class(const char *cls, DWORD type) const {
    for (const auto &c : seen().controls)
      if (c.cls == cls && (c.style & SS_TYPEMASK) == type) return &c;
    return nullptr;
  }
};

TEST_F(MessageBoxTest, ButtonsComeInWindowsOrderWithTheirIds) {
  struct Case {
    UINT type;
    std::vector<std::string> labels;
    std::vector<int> ids;
  } cases[] = {
      {MB_OK, {"OK"}, {IDOK}},
      {MB_OKCANCEL, {"OK", "Cancel"}, {IDOK, IDCANCEL}},
      {MB_ABORTRETRYIGNORE, {"&Abort", "&Retry", "&Ignore"}, {IDABORT, IDRETRY, IDIGNORE}},
      {MB_YESNOCANCEL, {"&Yes", "&No", "Cancel"}, {IDYES, IDNO, IDCANCEL}},
      {MB_YESNO, {"&Yes", "&No"}, {IDYES, IDNO}},
      {MB_RETRYCANCEL, {"&Retry", "Cancel"}, {IDRETRY, IDCANCEL}},
  };
  for (const auto &c : cases) {
    // taken is still set from the previous case, and the hook would ignore the new box without
    // this reset.
    seen() = {};
    script("key Enter\n");
    int answer = MessageBox(0, "Text", "Buttons", c.type);
    ASSERT_TRUE(seen().taken) << c.type;
    std::vector<std::string> labels;
    std::vector<int> ids;
    auto row = buttons();
    for (const auto &b : row) {
      labels.push_back(b.text);
      ids.push_back(b.id);
    }
    EXPECT_EQ(labels, c.labels) << "type " << c.type;
    EXPECT_EQ(ids, c.ids) << "type " << c.type;
    EXPECT_EQ(answer, c.ids.front()) << "Enter presses the first button, type " << c.type;

    // One row: equal sizes, left to right, centred in the box.
    for (size_t i = 0; i < row.size(); ++i) {
      const RECT &r = row[i].rect;
      EXPECT_EQ(r.right - r.left, row[0].rect.right - row[0].rect.left) << "type " << c.type << " button " << i;
      EXPECT_EQ(r.top, row[0].rect.top) << "type " << c.type << " button " << i;
      if (i > 0) {
        EXPECT_GT(r.left, row[i - 1].rect.right) << "type " << c.type << " button " << i;
      }
    }
    int left_margin = row.front().rect.left;
    // The client area starts at 0, so its right edge is also its width.
    int right_margin = seen().client.right - row.back().rect.right;
    // An odd number of spare pixels cannot be split evenly, so the margins may differ by one.
    EXPECT_LE(std::abs(left_margin - right_margin), 1) << "type " << c.type;
    // The width must be at least ten times the horizontal base unit of the system font.
    EXPECT_GE(row[0].rect.right - row[0].rect.left, 10 * LOWORD(GetDialogBaseUnits())) << "type " << c.type;
  }
}

TEST_F(MessageBoxTest, TheIconStandsLeftOfTheTextAndTheButtonsBelowBoth) {
  script("key Enter\n");
  MessageBox(0, "Something went wrong.", "Orvanta", MB_OK | MB_ICONSTOP);
  ASSERT_TRUE(seen().taken);
  const Control *icon = control_of_class("STATIC", SS_ICON);
  ASSERT_TRUE(icon);
  const Control *text = nullptr;
  for (const auto &c : seen().controls)
    if (c.text == "Something went wrong.") text = &c;
  ASSERT_TRUE(text);
  EXPECT_EQ(icon->rect.right - icon->rect.left, 32);
  EXPECT_EQ(icon->rect.bottom - icon->rect.top, 32);
  EXPECT_LE(icon->rect.right, text->rect.left);
  auto row = buttons();
  ASSERT_EQ(row.size(), 1u);
  EXPECT_GE(row[0].rect.top, icon->rect.bottom);
  EXPECT_GE(row[0].rect.top, text->rect.bottom);

  // This also ends the life of what icon, text and the list they point into held; they are not
  // used below.
  seen() = {};
  script("key Enter\n");
  MessageBox(0, "Plain.", "Orvanta", MB_OK);
  ASSERT_TRUE(seen().taken);
  EXPECT_EQ(control_of_class("STATIC", SS_ICON), nullptr);
}

TEST_F(MessageBoxTest, LineBreaksMakeTheBoxTallerAndLongTextWraps) {
  // Shows the text in a box of its own and gives back the client height, which is client.bottom
  // because the top is 0.
  auto height_of = [&](const char *text) {
    seen() = {};
    script("key Enter\n");
    MessageBox(0, text, "Orvanta", MB_OK);
    return seen().client.bottom;
  };
  int one = height_of("One line");
  int three = height_of("One line\nTwo lines\nThree lines");
  int line = HIWORD(GetDialogBaseUnits());
  // Two more lines must add about two line heights, with two pixels of slack: for a line of 16 the
  // growth must be at least 30.
  EXPECT_GE(three - one, 2 * line - 2);

  std::string long_text;
  for (int i = 0; i < 60; ++i) long_text += "word ";
  int wrapped = height_of(long_text.c_str());
  EXPECT_GT(wrapped, one);
  // The box may take up to five eighths of the screen's width plus one pixel, which is 401 on a
  // screen 640 wide.
  EXPECT_LE(seen().window.right - seen().window.left, GetSystemMetrics(SM_CXSCREEN) * 5 / 8 + 1);
}

TEST_F(MessageBoxTest, TheAnswerIsTheButtonPressed) {
  // The number after click is a control id: 6 is IDYES and 7 is IDNO.
  struct Case {
    UINT style;
    const char *steps;
    int answer;
  } cases[] = {
      {MB_YESNO, "click 6\n", IDYES},
      {MB_YESNO, "click 7\n", IDNO},
      {MB_YESNO | MB_DEFBUTTON2, "key Enter\n", IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, "key Enter\n", IDCANCEL},
      {MB_OK, "key Esc\n", IDOK},
      {MB_OKCANCEL, "key Esc\n", IDCANCEL},
      {MB_YESNOCANCEL, "key Esc\n", IDCANCEL},
      // Without a Cancel button Esc does nothing here.
      {MB_YESNO, "key Esc\nkey Enter\n", IDYES},
      {MB_YESNO, "key N\n", IDNO},
      {MB_ABORTRETRYIGNORE, "keydown Alt\nkey I\nkeyup Alt\n", IDIGNORE},
      {MB_OKCANCEL, "key Tab\nkey Enter\n", IDCANCEL},
      {MB_RETRYCANCEL, "keydown Alt\nkey F4\nkeyup Alt\n", IDCANCEL},
      // Its Close is greyed: Alt+F4 does nothing either.
      {MB_YESNO, "keydown Alt\nkey F4\nkeyup Alt\nkey Enter\n", IDYES},
  };
  // Only the returned answer counts here, so seen() is not reset between the cases.
  for (const auto &c : cases) {
    script(c.steps);
    EXPECT_EQ(MessageBox(0, "Question?", "Answers", c.style), c.answer) << c.steps << " style " << c.style;
  }
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledAndTheBoxCentredOnIt) {
  HWND owner = make_owner();
  watched_owner = owner;
  SetWindowPos(owner, 0, 100, 50, 400, 300, SWP_NOZORDER);
  script("key Enter\n");
  MessageBox(owner, "Centred?", "Orvanta", MB_OK);
  ASSERT_TRUE(seen().taken);
  // Recorded by the hook while the box was up; the two checks after it look at the owner once the
  // box has closed.
  EXPECT_FALSE(seen().owner_enabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  const RECT &w = seen().window;
  // The owner's centre is 100 + 400 / 2 = 300 across and 50 + 300 / 2 = 200 down; halving may lose
  // a pixel.
  EXPECT_LE(std::abs((w.left + w.right) / 2 - 300), 1);
  EXPECT_LE(std::abs((w.top + w.bottom) / 2 - 200), 1);
}

TEST_F(MessageBoxTest, ItsLoopTellsTheHooksItIsAMessageBox) {
  script("key Enter\n");
  MessageBox(0, "Hooks", "Orvanta", MB_OK);
  EXPECT_EQ(seen().filter_code, MSGF_MESSAGEBOX);
}

TEST_F(MessageBoxTest, ANullCaptionReadsError) {
  script("key Enter\n");
  MessageBox(0, "No caption", nullptr, MB_OK);
  EXPECT_EQ(seen().caption, "Error");
}

TEST_F(MessageBoxTest, TheTraceHasTheBoxAndItsAnswer) {
  // 7 is IDNO, which the trace is expected to spell as NO.
  script("click 7\n");
  MessageBox(0, "Delete it?", "Orvanta", MB_YESNO | MB_ICONQUESTION);
  std::string trace = trace_text();
  EXPECT_NE(trace.find("msgbox caption=\"Orvanta\" text=\"Delete it?\" buttons=\"YESNO\" icon=\"question\""),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find("msgbox answer caption=\"Orvanta\" answer=\"NO\""), std::string::npos) << trace;
}

TEST_F(MessageBoxTest, ASystemModalBoxIsTopmost) {
  // One Enter for each box: the second MessageBox below uses the key that the first one leaves
  // over.
  script("key Enter\nkey Enter\n");
  EXPECT_EQ(MessageBox(0, "Everything stops", "Orvanta", MB_OK | MB_SYSTEMMODAL), IDOK);
  ASSERT_TRUE(seen().taken);
  EXPECT_TRUE(seen().ex_style & WS_EX_TOPMOST);
  // Without the reset the last check would read the topmost style of the first box.
  seen() = {};
  MessageBox(0, "Not everything", "Orvanta", MB_OK);
  EXPECT_FALSE(seen().ex_style & WS_EX_TOPMOST);
}

}  // namespace
}  // namespace dlgtest
