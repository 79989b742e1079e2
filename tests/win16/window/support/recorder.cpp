#include "support/recorder.h"

#include <algorithm>
#include <map>

namespace test {

namespace {

std::vector<Recorded> log;
std::vector<UINT> only;

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (only.empty() || std::find(only.begin(), only.end(), msg) != only.end())
    log.push_back({hwnd, msg, wParam, lParam});
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void register_recorder() {
  log.clear();
  only.clear();
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = RecorderProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "Recorder";
  RegisterClass(&wc);
}

std::vector<Recorded> &recorded() { return log; }

void record_only(std::vector<UINT> messages) { only = std::move(messages); }

std::string name_of(UINT msg) {
  static const std::map<UINT, const char *> names = {{WM_CREATE, "WM_CREATE"},
                                                     {WM_DESTROY, "WM_DESTROY"},
                                                     {WM_ACTIVATE, "WM_ACTIVATE"},
                                                     {WM_SETFOCUS, "WM_SETFOCUS"},
                                                     {WM_KILLFOCUS, "WM_KILLFOCUS"},
                                                     {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
                                                     {WM_NCACTIVATE, "WM_NCACTIVATE"},
                                                     {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
                                                     {WM_NCCREATE, "WM_NCCREATE"},
                                                     {WM_NCDESTROY, "WM_NCDESTROY"},
                                                     {WM_PAINT, "WM_PAINT"},
                                                     {WM_TIMER, "WM_TIMER"},
                                                     {WM_KEYDOWN, "WM_KEYDOWN"},
                                                     {WM_KEYUP, "WM_KEYUP"},
                                                     {WM_CHAR, "WM_CHAR"},
                                                     {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
                                                     {WM_SYSKEYUP, "WM_SYSKEYUP"},
                                                     {WM_SYSCHAR, "WM_SYSCHAR"},
                                                     {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
                                                     {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
                                                     {WM_LBUTTONUP, "WM_LBUTTONUP"},
                                                     {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
                                                     {WM_SETCURSOR, "WM_SETCURSOR"},
                                                     {WM_CLOSE, "WM_CLOSE"},
                                                     {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
                                                     {WM_SIZE, "WM_SIZE"},
                                                     {WM_ENABLE, "WM_ENABLE"},
                                                     {WM_USER, "WM_USER"}};
  auto it = names.find(msg);
  return it != names.end() ? it->second : "0x" + std::to_string(msg);
}

HWND make_recorder(const char *title, DWORD style, int x, int y, int w, int h, HWND parent, DWORD ex, UINT id) {
  return CreateWindowEx(ex, "Recorder", title, style, x, y, w, h, parent, static_cast<HMENU>(id), 0, nullptr);
}

}  // namespace test
