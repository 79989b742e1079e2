// A headless system with the dialog tests' templates, dialog procedures
// written as lambdas, and an owner window that notes what it is told.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/headless_system.h"
#include "support/test_dialog_ids.h"
#include "win16.h"
#include "win16/resource_table.h"

extern "C" const Win16ResourceTable dialog_test_resources;

namespace dlgtest {

using Handler = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;

// "who:MESSAGE(wParam)" lines, in the order the messages came.
std::vector<std::string> &events();
void note(const std::string &who, UINT msg, WPARAM wParam);
std::string message_name(UINT msg);
// From now on only these messages are noted, from a clean slate.
void note_only(std::vector<UINT> messages);

class DialogTest : public test::HeadlessSystemTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  const Win16ResourceTable *resources() const override { return &dialog_test_resources; }

  HINSTANCE instance() { return system().program_instance(); }
  // A visible, active top-level window whose messages are noted as "owner".
  HWND make_owner(const char *title = "Owner");
  // DialogBoxParam with a lambda as the procedure; a null handler answers
  // every message with FALSE.
  int run_dialog(int id, HWND owner, Handler handler = {});
  HWND make_dialog(int id, HWND owner, Handler handler = {});
  // Handles what waits, without waiting for the script.
  void pump();
  // Runs a modeless dialog's loop until the script is used up.
  void run_script_on(HWND dlg);
};

// The id of the control with the focus; 0 when no control has it.
int focus_id();

}  // namespace dlgtest
