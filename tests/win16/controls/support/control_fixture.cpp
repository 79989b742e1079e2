#include "support/control_fixture.h"

namespace test {
namespace {

std::vector<Notification> received;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    received.push_back(
        {static_cast<int16_t>(wParam), static_cast<int16_t>(HIWORD(lParam)), static_cast<HWND>(LOWORD(lParam))});
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void ControlTest::SetUp() {
  HeadlessSystemTest::SetUp();
  received.clear();
  WNDCLASS wc{};
  wc.lpfnWndProc = ParentProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "ControlTestParent";
  RegisterClass(&wc);
  parent_ = CreateWindow("ControlTestParent", "Controls", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
  pump();
}

HWND ControlTest::make(const char *cls, const char *text, DWORD style, int x, int y, int w, int h, int id) {
  HWND hwnd =
      CreateWindow(cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, parent_, static_cast<HMENU>(id), 0, nullptr);
  pump();
  return hwnd;
}

std::string ControlTest::text_of(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  int got = GetWindowText(hwnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(got));
  return s;
}

void ControlTest::run(std::string_view steps) {
  script(steps);
  MSG m;
  try {
    while (GetMessage(&m, 0, 0, 0)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  } catch (const RunEnded &) {
  }
}

void ControlTest::pump() {
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) break;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

std::vector<int> ControlTest::codes_from(int id) const {
  std::vector<int> codes;
  for (const auto &n : received)
    if (n.id == id) codes.push_back(n.code);
  return codes;
}

std::vector<Notification> &ControlTest::notifications() { return received; }

}  // namespace test
