// Buttons: their messages, the mouse and the space bar, the notifications
// the parent gets, and how they look.
#include <gtest/gtest.h>

#include "support/control_fixture.h"
#include "support/pixels.h"

namespace {

using test::Notification;

class ButtonTest : public test::ControlTest {};

struct Kind {
  const char *name;
  DWORD style;
};

TEST_F(ButtonTest, DialogCodesAndCheckStatesByKind) {
  struct Case {
    Kind kind;
    LRESULT dialog_code;
    LRESULT after_check_1;
    LRESULT after_check_2;
  } cases[] = {
      {{"push", BS_PUSHBUTTON}, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, 0, 0},
      {{"default push", BS_DEFPUSHBUTTON}, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, 0, 0},
      {{"check box", BS_CHECKBOX}, DLGC_BUTTON, 1, 1},
      {{"auto check box", BS_AUTOCHECKBOX}, DLGC_BUTTON, 1, 1},
      {{"three-state", BS_3STATE}, DLGC_BUTTON, 1, 2},
      {{"radio", BS_RADIOBUTTON}, DLGC_BUTTON | DLGC_RADIOBUTTON, 1, 1},
      {{"auto radio", BS_AUTORADIOBUTTON}, DLGC_BUTTON | DLGC_RADIOBUTTON, 1, 1},
      {{"group box", BS_GROUPBOX}, DLGC_STATIC, 0, 0},
  };
  int id = 10;
  for (const auto &c : cases) {
    HWND b = make("BUTTON", "&Go", c.kind.style, 10, 10, 80, 20, id++);
    ASSERT_NE(b, 0) << c.kind.name;
    EXPECT_EQ(send(b, WM_GETDLGCODE), c.dialog_code) << c.kind.name;
    EXPECT_EQ(send(b, BM_GETCHECK), 0) << c.kind.name;
    send(b, BM_SETCHECK, 1);
    EXPECT_EQ(send(b, BM_GETCHECK), c.after_check_1) << c.kind.name;
    send(b, BM_SETCHECK, 2);
    EXPECT_EQ(send(b, BM_GETCHECK), c.after_check_2) << c.kind.name;
    DestroyWindow(b);
  }
  EXPECT_TRUE(notifications().empty()) << "setting a check is no click";
}

TEST_F(ButtonTest, StateCombinesCheckHighlightAndFocus) {
  HWND b = make("BUTTON", "Box", BS_CHECKBOX, 10, 10, 80, 20, 5);
  send(b, BM_SETCHECK, 1);
  send(b, BM_SETSTATE, TRUE);
  EXPECT_EQ(send(b, BM_GETSTATE), 0x0001 | 0x0004);
  SetFocus(b);
  EXPECT_EQ(send(b, BM_GETSTATE), 0x0001 | 0x0004 | 0x0008);
  send(b, BM_SETSTATE, FALSE);
  send(b, BM_SETCHECK, 0);
  EXPECT_EQ(send(b, BM_GETSTATE), 0x0008);
}

TEST_F(ButtonTest, AClickNotifiesTheParentAndAutomaticKindsSetTheirCheck) {
  struct Case {
    Kind kind;
    int check_before;
    LRESULT check_after;
  } cases[] = {
      {{"push", BS_PUSHBUTTON}, 0, 0},
      {{"plain check box keeps its mark", BS_CHECKBOX}, 0, 0},
      {{"auto check box on", BS_AUTOCHECKBOX}, 0, 1},
      {{"auto check box off", BS_AUTOCHECKBOX}, 1, 0},
      {{"auto three-state to grey", BS_AUTO3STATE}, 1, 2},
      {{"auto three-state round", BS_AUTO3STATE}, 2, 0},
      {{"plain radio", BS_RADIOBUTTON}, 0, 0},
      {{"auto radio", BS_AUTORADIOBUTTON}, 0, 1},
  };
  for (const auto &c : cases) {
    HWND b = make("BUTTON", "Go", c.kind.style, 10, 10, 80, 20, 5);
    send(b, BM_SETCHECK, c.check_before);
    clear_notifications();
    run("click 5\n");
    EXPECT_EQ(send(b, BM_GETCHECK), c.check_after) << c.kind.name;
    EXPECT_EQ(notifications(), (std::vector<Notification>{{5, BN_CLICKED, b}})) << c.kind.name;
    EXPECT_EQ(GetFocus(), b) << c.kind.name << ": a click takes the focus";
    EXPECT_EQ(send(b, BM_GETSTATE) & 0x0004, 0) << c.kind.name << ": released after the click";
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, AnAutomaticRadioButtonClearsTheOthersOfItsGroupOnly) {
  HWND a = make("BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 20, 1);
  HWND b = make("BUTTON", "B", BS_AUTORADIOBUTTON, 10, 40, 80, 20, 2);
  HWND c = make("BUTTON", "C", BS_AUTORADIOBUTTON, 10, 70, 80, 20, 3);
  HWND other = make("BUTTON", "D", BS_AUTORADIOBUTTON | WS_GROUP, 10, 100, 80, 20, 4);
  send(a, BM_SETCHECK, 1);
  send(c, BM_SETCHECK, 1);
  send(other, BM_SETCHECK, 1);
  run("click 2\n");
  EXPECT_EQ(send(a, BM_GETCHECK), 0);
  EXPECT_EQ(send(b, BM_GETCHECK), 1);
  EXPECT_EQ(send(c, BM_GETCHECK), 0);
  EXPECT_EQ(send(other, BM_GETCHECK), 1) << "another group";
}

TEST_F(ButtonTest, ThePushedLookFollowsTheCapturedMouseAndOnlyAReleaseInsideClicks) {
  HWND b = make("BUTTON", "Go", BS_AUTOCHECKBOX, 10, 10, 80, 20, 5);
  auto highlighted = [&] { return (send(b, BM_GETSTATE) & 0x0004) != 0; };
  send(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(highlighted());
  EXPECT_EQ(GetCapture(), b);
  send(b, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
  EXPECT_FALSE(highlighted()) << "moved out";
  send(b, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-3, 5));
  EXPECT_FALSE(highlighted()) << "left of it";
  send(b, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 15));
  EXPECT_TRUE(highlighted()) << "back in";
  send(b, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 25));
  send(b, WM_LBUTTONUP, 0, MAKELPARAM(70, 25));
  EXPECT_FALSE(highlighted());
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_TRUE(notifications().empty()) << "released outside: no click";
  EXPECT_EQ(send(b, BM_GETCHECK), 0);
}

TEST_F(ButtonTest, TheSpaceBarPressesAndReleasesLikeTheMouse) {
  HWND b = make("BUTTON", "Go", BS_AUTOCHECKBOX, 10, 10, 80, 20, 5);
  SetFocus(b);
  run("keydown Space\n");
  EXPECT_NE(send(b, BM_GETSTATE) & 0x0004, 0) << "held down";
  EXPECT_TRUE(notifications().empty());
  run("keyup Space\n");
  EXPECT_EQ(send(b, BM_GETSTATE) & 0x0004, 0);
  EXPECT_EQ(codes_from(5), (std::vector<int>{BN_CLICKED}));
  EXPECT_EQ(send(b, BM_GETCHECK), 1);
  clear_notifications();
  run("keydown Space\n");
  SetFocus(parent());
  run("keyup Space\n");
  EXPECT_TRUE(notifications().empty()) << "losing the focus lets go without a click";
}

TEST_F(ButtonTest, ADisabledButtonTakesNoInput) {
  HWND b = make("BUTTON", "Go", BS_AUTOCHECKBOX, 10, 10, 80, 20, 5);
  EnableWindow(b, FALSE);
  run("click 5\n");
  send(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  send(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  send(b, WM_KEYDOWN, VK_SPACE, 0);
  send(b, WM_KEYUP, VK_SPACE, 0);
  EXPECT_TRUE(notifications().empty());
  EXPECT_EQ(send(b, BM_GETCHECK), 0);
}

TEST_F(ButtonTest, AGroupBoxLetsClicksThroughToTheControlsItFrames) {
  HWND group = make("BUTTON", "Options", BS_GROUPBOX, 0, 0, 200, 100, 7);
  HWND box = make("BUTTON", "Inside", BS_AUTOCHECKBOX, 10, 20, 100, 20, 8);
  EXPECT_EQ(static_cast<int16_t>(send(group, WM_NCHITTEST, 0, MAKELPARAM(60, 30))), HTTRANSPARENT);
  run("click 60 30\n");
  EXPECT_EQ(notifications(), (std::vector<Notification>{{8, BN_CLICKED, box}}));
}

TEST_F(ButtonTest, SetStyleSwitchesBetweenPlainAndDefaultPushButtons) {
  HWND b = make("BUTTON", "OK", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 80, 24, 1);
  send(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_NE(GetWindowLong(b, GWL_STYLE) & WS_TABSTOP, 0) << "other style bits stay";
  EXPECT_EQ(send(b, WM_GETDLGCODE), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  send(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_EQ(send(b, WM_GETDLGCODE), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

TEST_F(ButtonTest, TextAndFontMessages) {
  HWND b = make("BUTTON", "&Cancel", BS_PUSHBUTTON, 10, 10, 80, 24, 2);
  EXPECT_EQ(text_of(b), "&Cancel");
  struct Case {
    WPARAM size;
    const char *copied;
    LRESULT result;
  } cases[] = {{0, "", 0}, {1, "", 0}, {4, "&Ca", 3}, {8, "&Cancel", 7}, {50, "&Cancel", 7}};
  for (const auto &c : cases) {
    char buffer[64] = "untouched";
    EXPECT_EQ(send(b, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)), c.result) << "size " << c.size;
    EXPECT_STREQ(buffer, c.size ? c.copied : "untouched") << "size " << c.size;
  }
  send(b, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Stop"));
  EXPECT_EQ(send(b, WM_GETTEXTLENGTH), 4);
  EXPECT_EQ(text_of(b), "Stop");
  EXPECT_EQ(send(b, WM_GETFONT), 0) << "the system font until one is set";
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "MS Sans Serif");
  send(b, WM_SETFONT, font, TRUE);
  EXPECT_EQ(send(b, WM_GETFONT), font);
}

TEST_F(ButtonTest, ACheckedBoxIsDrawnAsAFramedSquareWithAnX) {
  HWND b = make("BUTTON", "", BS_AUTOCHECKBOX, 10, 10, 20, 17, 5);
  send(b, BM_SETCHECK, 1);
  EXPECT_TRUE(test::looks_like(test::capture(b),
                               {
                                   "wwwwwwwwwwwwwwwwwwww",
                                   "wwwwwwwwwwwwwwwwwwww",
                                   "kkkkkkkkkkkkkwwwwwww",
                                   "kkwwwwwwwwwkkwwwwwww",
                                   "kwkwwwwwwwkwkwwwwwww",
                                   "kwwkwwwwwkwwkwwwwwww",
                                   "kwwwkwwwkwwwkwwwwwww",
                                   "kwwwwkwkwwwwkwwwwwww",
                                   "kwwwwwkwwwwwkwwwwwww",
                                   "kwwwwkwkwwwwkwwwwwww",
                                   "kwwwkwwwkwwwkwwwwwww",
                                   "kwwkwwwwwkwwkwwwwwww",
                                   "kwkwwwwwwwkwkwwwwwww",
                                   "kkwwwwwwwwwkkwwwwwww",
                                   "kkkkkkkkkkkkkwwwwwww",
                                   "wwwwwwwwwwwwwwwwwwww",
                                   "wwwwwwwwwwwwwwwwwwww",
                               },
                               {{'w', 0xFFFFFF}, {'k', 0x000000}}, temp_dir() + "/check_box.png"));
}

TEST_F(ButtonTest, APushButtonFaceHasRoundedCornersABevelAndTheDefaultFrame) {
  const uint32_t white = 0xFFFFFF, black = 0, face = test::sys_rgb(COLOR_BTNFACE),
                 shadow = test::sys_rgb(COLOR_BTNSHADOW), light = test::sys_rgb(COLOR_BTNHIGHLIGHT);
  struct Case {
    const char *name;
    DWORD style;
    bool pushed;
    int x, y;
    uint32_t rgb;
  } cases[] = {
      {"corner left out", BS_PUSHBUTTON, false, 0, 0, white},
      {"top line", BS_PUSHBUTTON, false, 1, 0, black},
      {"left line", BS_PUSHBUTTON, false, 0, 1, black},
      {"highlight, first row", BS_PUSHBUTTON, false, 1, 1, light},
      {"highlight, second row", BS_PUSHBUTTON, false, 2, 2, light},
      {"shadow, bottom", BS_PUSHBUTTON, false, 20, 22, shadow},
      {"shadow, right", BS_PUSHBUTTON, false, 58, 10, shadow},
      {"face", BS_PUSHBUTTON, false, 5, 5, face},
      {"default: corner left out", BS_DEFPUSHBUTTON, false, 0, 0, white},
      {"default: second frame line", BS_DEFPUSHBUTTON, false, 1, 1, black},
      {"default: highlight inside it", BS_DEFPUSHBUTTON, false, 2, 2, light},
      {"pushed: shadow line", BS_PUSHBUTTON, true, 5, 1, shadow},
      {"pushed: no highlight", BS_PUSHBUTTON, true, 2, 2, face},
  };
  for (const auto &c : cases) {
    HWND b = make("BUTTON", "", c.style, 10, 10, 60, 24, 5);
    send(b, BM_SETSTATE, c.pushed);
    test::Pixels p = test::capture(b);
    EXPECT_EQ(p.at(c.x, c.y), c.rgb) << c.name << " at " << c.x << "," << c.y;
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, DisabledTextIsGreyAndTheFocusShowsADottedFrame) {
  HWND b = make("BUTTON", "WWWW", BS_PUSHBUTTON, 10, 10, 100, 30, 5);
  // Inside the bevel only the text (and the focus frame) can change.
  auto inside = [](const test::Pixels &p, uint32_t rgb) {
    int n = 0;
    for (int y = 4; y < p.height - 4; ++y)
      for (int x = 4; x < p.width - 4; ++x) n += p.at(x, y) == rgb;
    return n;
  };
  const uint32_t text = test::sys_rgb(COLOR_BTNTEXT), grey = test::sys_rgb(COLOR_GRAYTEXT);
  test::Pixels plain = test::capture(b);
  EXPECT_GT(inside(plain, text), 0);
  EXPECT_EQ(inside(plain, grey), 0);
  EnableWindow(b, FALSE);
  test::Pixels disabled = test::capture(b);
  EXPECT_EQ(inside(disabled, text), 0);
  EXPECT_EQ(inside(disabled, grey), inside(plain, text));
  EnableWindow(b, TRUE);
  SetFocus(b);
  test::Pixels focused = test::capture(b);
  EXPECT_NE(focused.rgb, plain.rgb) << "the focus frame shows";
  SetFocus(parent());
  EXPECT_EQ(test::capture(b).rgb, plain.rgb) << "and goes with the focus";
}

}  // namespace
