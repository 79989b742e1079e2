#include "help/help.h"

#include "common/trace.h"
#include "dos/machine.h"
#include "help/help_text.h"
#include "system.h"
#include "win16.h"

namespace win16 {

namespace {

constexpr const char *kClassName = "Win16HelpWindow";
constexpr int kTextId = 1;

// The window reaches nothing of the Help object, so that it can go at any
// time, also while the system shuts down.
LRESULT CALLBACK help_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      if (HWND text = GetWindow(hwnd, GW_CHILD)) MoveWindow(text, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (HWND text = GetWindow(hwnd, GW_CHILD)) SetFocus(text);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

std::string file_part(const std::string &dos_path) {
  size_t slash = dos_path.find_last_of("\\:");
  return slash == std::string::npos ? dos_path : dos_path.substr(slash + 1);
}

}  // namespace

Help::Help(System &system) : system_(system) {}

Help::~Help() {
  if (HWND w = window()) DestroyWindow(w);
}

HWND Help::window() const {
  if (!frame_ || !IsWindow(frame_)) return 0;
  char name[32] = {};
  GetClassName(frame_, name, sizeof name);
  return std::string_view(name) == kClassName ? frame_ : 0;
}

bool Help::register_class() {
  if (class_registered_) return true;
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = help_window_proc;
  wc.hInstance = system_.program_instance();
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClassName;
  class_registered_ = RegisterClass(&wc) != 0;
  return class_registered_;
}

BOOL Help::request(HWND owner, LPCSTR file, UINT command, DWORD data) {
  std::string path = file ? help_file_path(system_.machine(), file) : std::string();
  system_.trace().write(
      "help",
      {{"file", path}, {"command", static_cast<unsigned>(command)}, {"data", static_cast<unsigned long>(data)}});
  switch (command) {
    case HELP_QUIT:
      if (HWND w = window()) DestroyWindow(w);
      frame_ = 0;
      return TRUE;
    case HELP_HELPONHELP:
      return show(system_.machine().windows_directory() + "\\WINHELP.HLP") ? TRUE : FALSE;
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
    case HELP_INDEX:
    case HELP_FORCEFILE:
    case HELP_KEY:
    case HELP_PARTIALKEY:
    case HELP_COMMAND:
      // The text has no topics, so every request shows all of it.
      if (!file || !*file) return FALSE;
      return show(path) ? TRUE : FALSE;
    case HELP_SETINDEX:
      return file && *file ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

bool Help::show(const std::string &dos_path) {
  HelpText content = help_text(system_.machine(), dos_path);
  std::string caption = "Help - " + file_part(dos_path);
  HWND frame = window();
  if (!frame) {
    if (!register_class()) return false;
    int sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
    frame =
        CreateWindow(kClassName, caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
                     sx / 6, sy / 8, sx * 2 / 3, sy * 3 / 4, 0, 0, system_.program_instance(), nullptr);
    if (!frame) return false;
    RECT rc{};
    GetClientRect(frame, &rc);
    HWND text =
        CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0,
                     rc.right, rc.bottom, frame, static_cast<HMENU>(kTextId), system_.program_instance(), nullptr);
    if (!text) {
      DestroyWindow(frame);
      return false;
    }
    // Text files are laid out for a fixed pitch.
    SendMessage(text, WM_SETFONT, GetStockObject(ANSI_FIXED_FONT), FALSE);
    frame_ = frame;
  } else {
    SetWindowText(frame, caption.c_str());
  }
  HWND text = GetWindow(frame, GW_CHILD);
  SetWindowText(text, content.text.c_str());
  ShowWindow(frame, SW_SHOW);
  SetActiveWindow(frame);
  UpdateWindow(frame);
  return true;
}

}  // namespace win16
