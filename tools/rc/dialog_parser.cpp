#include "dialog_parser.h"

#include <string>

#include "expression.h"
#include "win16/controls.h"
#include "win16/user.h"

namespace rc {

namespace {

enum class Form {
  Text,    // KIND "text", id, x, y, cx, cy [, style]
  NoText,  // KIND id, x, y, cx, cy [, style]
  Icon,    // ICON name-or-id, id, x, y [, cx, cy [, style]]
};

struct ControlKind {
  std::string_view keyword;
  const char *class_name;
  uint32_t style;
  Form form;
};

// The classic compiler's short forms and their default styles.
constexpr ControlKind kControlKinds[] = {
    {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, Form::Text},
    {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, Form::Text},
    {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, Form::Text},
    {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, Form::Text},
    {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, Form::Text},
    {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, Form::Text},
    {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, Form::Text},
    {"RADIOBUTTON", "BUTTON", BS_RADIOBUTTON | WS_TABSTOP, Form::Text},
    {"AUTORADIOBUTTON", "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, Form::Text},
    {"GROUPBOX", "BUTTON", BS_GROUPBOX, Form::Text},
    {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, Form::NoText},
    {"LISTBOX", "LISTBOX", LBS_NOTIFY | WS_BORDER | WS_VSCROLL, Form::NoText},
    {"ICON", "STATIC", SS_ICON, Form::Icon},
};

constexpr uint32_t kEveryControl = WS_CHILD | WS_VISIBLE;
constexpr uint32_t kDefaultDialogStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;

constexpr std::string_view kControlClasses[] = {"BUTTON", "STATIC", "EDIT", "LISTBOX", "SCROLLBAR", "COMBOBOX"};

constexpr std::string_view kMemoryOptions[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                               "PURE",    "IMPURE",     "SHARED", "NONSHARED"};

// A control's text where a resource may stand in for it: a number becomes
// "#id", the form that LoadIcon and the dialog manager read.
std::string parse_text_or_resource(TokenStream &in, bool names_allowed) {
  const Token &t = in.peek();
  if (t.kind == TokenKind::String) return in.next().text;
  if (starts_number(t)) return "#" + std::to_string(parse_uint16(in, "resource id"));
  if (names_allowed && t.kind == TokenKind::Identifier) return in.next().text;
  in.fail_here("expected the control's text, found " + describe(t));
}

void parse_position(TokenStream &in, int16_t &x, int16_t &y) {
  x = parse_int16(in, "x");
  in.expect_punct(',', "after x");
  y = parse_int16(in, "y");
}

void parse_size(TokenStream &in, int16_t &cx, int16_t &cy) {
  cx = parse_int16(in, "width");
  in.expect_punct(',', "after the width");
  cy = parse_int16(in, "height");
}

// Dialogs and controls alike: x, y, width, height.
template <typename Box>
void parse_rect(TokenStream &in, Box &box) {
  parse_position(in, box.x, box.y);
  in.expect_punct(',', "after y");
  parse_size(in, box.cx, box.cy);
}

DialogItem parse_short_form(TokenStream &in, const ControlKind &kind) {
  DialogItem item;
  item.class_name = kind.class_name;
  item.style = kind.style | kEveryControl;
  if (kind.form == Form::Text) item.text = in.expect_string("the control's text").text;
  if (kind.form == Form::Icon) item.text = parse_text_or_resource(in, true);
  if (kind.form != Form::NoText) in.expect_punct(',', "after the control's text");
  item.id = parse_control_id(in);
  in.expect_punct(',', "after the control id");
  if (kind.form == Form::Icon) {
    parse_position(in, item.x, item.y);
    if (in.accept_punct(',')) parse_size(in, item.cx, item.cy);
  } else {
    parse_rect(in, item);
  }
  if (in.accept_punct(',')) item.style = parse_style(in, item.style);
  return item;
}

// CONTROL "text", id, class, style, x, y, cx, cy [, extended style]
DialogItem parse_control(TokenStream &in) {
  DialogItem item;
  item.text = parse_text_or_resource(in, false);
  in.expect_punct(',', "after the control's text");
  item.id = parse_control_id(in);
  in.expect_punct(',', "after the control id");
  const Token &cls = in.peek();
  if (cls.kind == TokenKind::String) {
    item.class_name = in.next().text;
  } else {
    bool known = false;
    for (auto name : kControlClasses) known |= cls.is_keyword(name);
    if (!known) in.fail_here("expected a control class, found " + describe(cls));
    item.class_name = upper_case(in.next().text);
  }
  in.expect_punct(',', "after the class");
  item.style = parse_style(in, kEveryControl);
  in.expect_punct(',', "after the style");
  parse_rect(in, item);
  if (in.accept_punct(',')) item.ex_style = parse_style(in, 0);
  return item;
}

}  // namespace

void skip_memory_options(TokenStream &in) {
  for (bool more = true; more;) {
    more = false;
    for (auto option : kMemoryOptions) {
      if (in.accept_keyword(option)) more = true;
    }
  }
}

Dialog parse_dialog(TokenStream &in, ResourceName name) {
  Dialog dialog;
  dialog.name = std::move(name);
  skip_memory_options(in);
  parse_rect(in, dialog);

  bool has_style = false;
  for (;;) {
    if (in.accept_keyword("STYLE")) {
      dialog.style = parse_style(in, 0);
      has_style = true;
    } else if (in.accept_keyword("EXSTYLE")) {
      dialog.ex_style = parse_style(in, 0);
    } else if (in.accept_keyword("CAPTION")) {
      dialog.caption = in.expect_string("the caption").text;
    } else if (in.accept_keyword("FONT")) {
      dialog.font_points = parse_int16(in, "font size");
      in.expect_punct(',', "after the font size");
      dialog.font_face = in.expect_string("the font's face name").text;
    } else if (in.accept_keyword("CLASS")) {
      const Token &t = in.peek();
      if (t.kind != TokenKind::String && t.kind != TokenKind::Identifier)
        in.fail_here("expected the dialog's class name, found " + describe(t));
      dialog.class_name = in.next().text;
    } else if (in.peek().is_keyword("MENU")) {
      in.fail_here("dialog menus are not supported");
    } else if (in.accept_begin()) {
      break;
    } else {
      in.fail_here("expected a dialog statement or BEGIN, found " + describe(in.peek()));
    }
  }

  // Without a STYLE statement the classic compiler's default applies, and
  // a caption then brings its caption bar; a font always sets DS_SETFONT.
  if (!has_style) dialog.style = kDefaultDialogStyle | (dialog.caption ? WS_CAPTION : 0);
  if (dialog.font_face) dialog.style |= DS_SETFONT;

  while (!in.accept_end()) {
    const Token &t = in.peek();
    if (t.kind == TokenKind::End)
      in.fail_here("unexpected end of file in dialog " + dialog.name.label() + ", expected END");
    if (t.is_keyword("CONTROL")) {
      in.next();
      dialog.items.push_back(parse_control(in));
      continue;
    }
    const ControlKind *kind = nullptr;
    for (const auto &k : kControlKinds) {
      if (t.is_keyword(k.keyword)) kind = &k;
    }
    if (!kind) {
      if (t.kind == TokenKind::Identifier) in.fail_here("unknown control " + t.text);
      in.fail_here("expected a control or END, found " + describe(t));
    }
    in.next();
    dialog.items.push_back(parse_short_form(in, *kind));
  }
  return dialog;
}

}  // namespace rc
