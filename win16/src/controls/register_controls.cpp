/*
 * Fills a WNDCLASS for each of the four control types and registers it, with the type's own
 * control_proc instantiation as the window procedure.
 */
#include "controls/register_controls.h"

#include "controls/button.h"
#include "controls/control_proc.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "controls/static_control.h"

namespace win16 {
namespace {

void register_class(const char *name, WNDPROC proc, UINT style, LPCSTR cursor) {
  WNDCLASS wc{};
  // CS_GLOBALCLASS lets other modules create windows of the class; without CS_DBLCLKS, passed for
  // all but "STATIC", no double-click messages would arrive.
  wc.style = static_cast<UINT>(style | CS_GLOBALCLASS);
  wc.lpfnWndProc = proc;
  wc.hInstance = 0;
  wc.hCursor = LoadCursor(0, cursor);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace

void register_control_classes() {
  register_class("BUTTON", control_proc<Button>, CS_DBLCLKS, IDC_ARROW);
  register_class("STATIC", control_proc<StaticControl>, 0, IDC_ARROW);
  register_class("EDIT", control_proc<Edit>, CS_DBLCLKS, IDC_IBEAM);
  register_class("LISTBOX", control_proc<ListBox>, CS_DBLCLKS, IDC_ARROW);
}

}  // namespace win16
