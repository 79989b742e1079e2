// In-process tests of the program's own code: a headless system with the
// program's resources, its shared strings loaded, and a way to run one of
// its dialogs through a procedure that watches it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "playback/shared_strings.h"
#include "shell/shell.h"
#include "support/headless_system.h"
#include "win16/resource_table.h"

extern "C" const Win16ResourceTable win16_module_resources;

namespace test {

class ProgramTest : public HeadlessSystemTest {
 protected:
  const Win16ResourceTable *resources() const override { return &win16_module_resources; }
  void SetUp() override {
    HeadlessSystemTest::SetUp();
    programInstance = system().program_instance();
    LoadString(programInstance, IDS_SECTIONNAME, SectionName, sizeof SectionName);
    helpMessage = RegisterWindowMessage(SectionName);
    LoadSharedStrings();
  }

  // Runs dialog `id` with `proc`; `after` sees every message once the
  // procedure has handled it.
  using Watch = std::function<void(HWND, UINT, WPARAM, LPARAM)>;
  int run_dialog(int id, DLGPROC proc, HWND owner, Watch after) {
    watched_proc_ = proc;
    watch_ = std::move(after);
    int result = DialogBox(programInstance, MAKEINTRESOURCE(id), owner, &ProgramTest::watching);
    watch_ = nullptr;
    return result;
  }

  // The message boxes the trace shows, each from its caption on.
  std::vector<std::string> boxes() {
    std::vector<std::string> out;
    std::string t = trace_text();
    for (size_t at = t.find(" msgbox caption="); at != std::string::npos; at = t.find(" msgbox caption=", at + 1))
      out.push_back(t.substr(at + 1, t.find('\n', at) - at - 1));
    return out;
  }

  static std::string text(HWND dlg, int id) {
    char buffer[512] = "";
    GetDlgItemText(dlg, id, buffer, sizeof buffer);
    return buffer;
  }
  static bool enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }

 private:
  static BOOL CALLBACK watching(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    BOOL handled = watched_proc_(dlg, msg, wParam, lParam);
    if (watch_) watch_(dlg, msg, wParam, lParam);
    return handled;
  }
  static inline DLGPROC watched_proc_ = nullptr;
  static inline Watch watch_;
};

}  // namespace test
