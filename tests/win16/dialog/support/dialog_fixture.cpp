/*
 * Lets a test pass a lambda as its dialog procedure and collects the messages that windows get as
 * lines of text. run_dialog and make_dialog store the handler, mark it as pending and also hand it
 * over as the creation parameter; handler_proc then ties it to the window and forwards messages to
 * it. The owner's procedure and the tests' own handlers report through note, which applies one
 * filter and appends to one list. All this state is static, so SetUp and TearDown between them
 * empty it for each test.
 */
#include "support/dialog_fixture.h"

#include <algorithm>
#include <map>
#include <memory>

namespace dlgtest {

namespace {

std::vector<UINT> &filter() {
  static std::vector<UINT> f;
  return f;
}

// The handler of each test dialog, found by window.
std::map<HWND, Handler *> &handlers() {
  static std::map<HWND, Handler *> h;
  return h;
}

// The handler of the dialog being made, until its first message claims it.
Handler *&pending_handler() {
  static Handler *p = nullptr;
  return p;
}

// Owns the handlers until TearDown. Each sits in its own allocation, so the raw pointers held
// elsewhere stay valid when a nested dialog makes the vector grow.
std::vector<std::unique_ptr<Handler>> &kept_handlers() {
  static std::vector<std::unique_ptr<Handler>> k;
  return k;
}

BOOL CALLBACK handler_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The creation parameter arrives with WM_INITDIALOG. Earlier messages, such as WM_SETFONT, get
  // their handler from the pending one on the next line.
  if (msg == WM_INITDIALOG) handlers()[hwnd] = reinterpret_cast<Handler *>(lParam);
  if (pending_handler() && !handlers().count(hwnd)) handlers()[hwnd] = pending_handler();
  pending_handler() = nullptr;
  auto it = handlers().find(hwnd);
  if (it == handlers().end()) return FALSE;
  Handler *h = it->second;
  // Drops the entry at the window's last message, so a later window with the same handle starts
  // without it. The handler still gets this message, through the pointer copied above.
  if (msg == WM_NCDESTROY) handlers().erase(it);
  return h && *h ? (*h)(hwnd, msg, wParam, lParam) : FALSE;
}

LRESULT CALLBACK owner_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  note("owner", msg, wParam);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

Handler *keep(Handler handler) {
  kept_handlers().push_back(std::make_unique<Handler>(std::move(handler)));
  return kept_handlers().back().get();
}

}  // namespace

std::vector<std::string> &events() {
  static std::vector<std::string> e;
  return e;
}

std::string message_name(UINT msg) {
  static const std::map<UINT, const char *> names = {
      {WM_ACTIVATE, "WM_ACTIVATE"},     {WM_SETFOCUS, "WM_SETFOCUS"},     {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"},         {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_CLOSE, "WM_CLOSE"},
      {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_SETFONT, "WM_SETFONT"},       {WM_INITDIALOG, "WM_INITDIALOG"},
      {WM_COMMAND, "WM_COMMAND"},       {WM_TIMER, "WM_TIMER"},           {WM_DESTROY, "WM_DESTROY"},
      {WM_NCDESTROY, "WM_NCDESTROY"},   {WM_ENTERIDLE, "WM_ENTERIDLE"},   {WM_CREATE, "WM_CREATE"},
  };
  auto it = names.find(msg);
  return it != names.end() ? it->second : "";
}

void note_only(std::vector<UINT> messages) {
  filter() = std::move(messages);
  events().clear();
}

void note(const std::string &who, UINT msg, WPARAM wParam) {
  const auto &f = filter();
  // An empty filter lets every message through that message_name knows; one without a name is
  // dropped below.
  if (!f.empty() && std::find(f.begin(), f.end(), msg) == f.end()) return;
  std::string name = message_name(msg);
  if (name.empty()) return;
  events().push_back(who + ":" + name + "(" + std::to_string(wParam) + ")");
}

void DialogTest::SetUp() {
  HeadlessSystemTest::SetUp();
  events().clear();
  filter().clear();
  handlers().clear();
  pending_handler() = nullptr;
}

void DialogTest::TearDown() {
  // The system goes down first, so a message it might still send to a dialog would not meet a
  // freed handler.
  HeadlessSystemTest::TearDown();
  handlers().clear();
  kept_handlers().clear();
}

HWND DialogTest::make_owner(const char *title) {
  WNDCLASS wc{};
  // A second owner in the same test finds the class registered already and skips this.
  if (!GetClassInfo(instance(), "DialogTestOwner", &wc)) {
    wc.lpfnWndProc = owner_proc;
    wc.hInstance = instance();
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DialogTestOwner";
    RegisterClass(&wc);
  }
  return CreateWindow("DialogTestOwner", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0, 0, instance(),
                      nullptr);
}

int DialogTest::run_dialog(int id, HWND owner, Handler handler) {
  Handler *h = keep(std::move(handler));
  pending_handler() = h;
  int result = DialogBoxParam(instance(), MAKEINTRESOURCE(id), owner, handler_proc, reinterpret_cast<LPARAM>(h));
  // If the template could not be made, no message may have claimed the handler, and the next
  // dialog must not inherit it.
  pending_handler() = nullptr;
  return result;
}

HWND DialogTest::make_dialog(int id, HWND owner, Handler handler) {
  Handler *h = keep(std::move(handler));
  pending_handler() = h;
  HWND dlg = CreateDialogParam(instance(), MAKEINTRESOURCE(id), owner, handler_proc, reinterpret_cast<LPARAM>(h));
  pending_handler() = nullptr;
  return dlg;
}

void DialogTest::pump() {
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    // The WM_QUIT is taken off the queue and not posted again; whatever is queued behind it stays
    // there.
    if (m.message == WM_QUIT) break;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

void DialogTest::run_script_on(HWND dlg) {
  MSG m;
  // The loop has two ways out: WM_QUIT, or the exception thrown when the run is over, which is an
  // expected end and is swallowed.
  try {
    while (GetMessage(&m, 0, 0, 0)) {
      // The dialog may have been destroyed by an earlier message. From then on messages for other
      // windows are still dispatched as usual.
      if (!IsWindow(dlg) || !IsDialogMessage(dlg, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
    }
  } catch (const test::RunEnded &) {
  }
}

int focus_id() {
  HWND f = GetFocus();
  // Child windows alone have a control id, so a dialog that holds the focus itself gives 0.
  return f && (GetWindowLong(f, GWL_STYLE) & WS_CHILD) ? GetDlgCtrlID(f) : 0;
}

}  // namespace dlgtest
