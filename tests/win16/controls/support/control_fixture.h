// A headless system with one active parent window that records the
// notifications its controls send, and helpers to drive the controls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/headless_system.h"
#include "win16.h"

namespace test {

struct Notification {
  int id;
  int code;
  HWND from;
  friend bool operator==(const Notification &, const Notification &) = default;
};

class ControlTest : public HeadlessSystemTest {
 protected:
  void SetUp() override;

  HWND parent() const { return parent_; }
  // A visible child control of the parent.
  HWND make(const char *cls, const char *text, DWORD style, int x, int y, int w, int h, int id);
  LRESULT send(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessage(hwnd, msg, wParam, lParam);
  }
  std::string text_of(HWND hwnd);

  // Runs the scripted user to the end of its steps, dispatching everything.
  void run(std::string_view steps);
  // Dispatches what waits (paints among it), without waiting for more.
  void pump();

  // The notification codes the parent got from control `id`, in order.
  std::vector<int> codes_from(int id) const;
  std::vector<Notification> &notifications();
  void clear_notifications() { notifications().clear(); }

 private:
  HWND parent_ = 0;
};

}  // namespace test
