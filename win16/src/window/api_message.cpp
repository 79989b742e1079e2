// The message, timer, hook and procedure-instance functions of the API.
#include "system.h"
#include "window/current_windows.h"
#include "window/message_queue.h"
#include "window/window_manager.h"

using win16::System;
using win16::wm;

namespace {

win16::MessageQueue &queue() { return System::get().queue(); }

}  // namespace

extern "C" {

BOOL WINAPI GetMessage(MSG *msg, HWND hwnd, UINT first, UINT last) {
  MSG m{};
  BOOL r = queue().get(m, hwnd, first, last) ? TRUE : FALSE;
  if (msg) *msg = m;
  return r;
}

BOOL WINAPI PeekMessage(MSG *msg, HWND hwnd, UINT first, UINT last, UINT flags) {
  MSG m{};
  if (!queue().peek(m, hwnd, first, last, (flags & PM_REMOVE) != 0)) return FALSE;
  if (msg) *msg = m;
  return TRUE;
}

BOOL WINAPI TranslateMessage(const MSG *msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // The host's keyboard layout said what the stroke types; a key message
  // the program made itself types nothing.
  uint8_t ch = queue().typed_char(*msg);
  if (ctrl && msg->message == WM_KEYDOWN) {
    // Control with a letter types the control character of that letter.
    if (msg->wParam >= 'A' && msg->wParam <= 'Z')
      ch = static_cast<uint8_t>(msg->wParam - 'A' + 1);
    else if (msg->wParam != VK_RETURN && msg->wParam != VK_BACK && msg->wParam != VK_ESCAPE)
      ch = 0;
  }
  if (!ch) return FALSE;
  UINT out = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  queue().post({msg->hwnd, out, ch, msg->lParam, msg->time, msg->pt});
  return TRUE;
}

LONG WINAPI DispatchMessage(const MSG *msg) {
  if (!msg || !msg->hwnd) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT WINAPI SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  win16::Window *w = wm().get(hwnd);
  if (!w || !w->proc || hwnd == wm().desktop()) return 0;
  LRESULT r = w->proc(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // The window's own state goes once its procedure has seen the end.
    if (win16::Window *gone = wm().get(hwnd)) gone->object.reset();
  }
  return r;
}

BOOL WINAPI PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !wm().get(hwnd)) return FALSE;
  win16::Point p = wm().cursor_pos();
  return queue().post(
             {hwnd, msg, wParam, lParam, GetTickCount(), {static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)}})
             ? TRUE
             : FALSE;
}

void WINAPI PostQuitMessage(int code) { queue().post_quit(code); }

BOOL WINAPI WaitMessage(void) {
  MSG m;
  while (!queue().peek(m, 0, 0, 0, false)) queue().wait();
  return TRUE;
}

DWORD WINAPI GetMessageTime(void) { return queue().last_message().time; }

DWORD WINAPI GetMessagePos(void) {
  const MSG &m = queue().last_message();
  return static_cast<DWORD>(MAKELONG(m.pt.x, m.pt.y));
}

UINT WINAPI RegisterWindowMessage(LPCSTR name) { return name ? queue().register_message(name) : 0; }
// One task: a sent message never comes from another task.
BOOL WINAPI InSendMessage(void) { return FALSE; }
DWORD WINAPI GetTickCount(void) { return static_cast<DWORD>(queue().now()); }
DWORD WINAPI GetCurrentTime(void) { return GetTickCount(); }

UINT WINAPI SetTimer(HWND hwnd, UINT id, UINT ms, TIMERPROC proc) {
  if (!hwnd && !proc) return 0;
  return queue().set_timer(hwnd, id, ms, proc);
}

BOOL WINAPI KillTimer(HWND hwnd, UINT id) { return queue().kill_timer(hwnd, id) ? TRUE : FALSE; }

HOOKPROC WINAPI SetWindowsHook(int id, HOOKPROC proc) { return queue().set_hook(id, proc); }
BOOL WINAPI UnhookWindowsHook(int id, HOOKPROC proc) { return queue().unhook(id, proc) ? TRUE : FALSE; }

LRESULT WINAPI DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC *next) {
  return queue().call_next_hook(code, wParam, lParam, next);
}

BOOL WINAPI CallMsgFilter(MSG *msg, int code) { return queue().call_msg_filter(msg, code) ? TRUE : FALSE; }

// A procedure instance bound a callback to its data segment; here the
// procedure itself serves, and only a missing one fails.
FARPROC WINAPI MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }
void WINAPI FreeProcInstance(FARPROC) {}

}  // extern "C"
