// The tab order and the groups that the arrow keys move within.
#include <algorithm>

#include "dialog/dialog_controls.h"
#include "win16.h"

using namespace win16;

HWND WINAPI GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious) {
  std::vector<HWND> controls = dialog_controls(hwndDlg);
  int n = static_cast<int>(controls.size());
  if (n == 0) return 0;
  auto it = std::find(controls.begin(), controls.end(), dialog_child_holding(hwndDlg, hwndCtrl));
  // Without a control the search starts past the end, so the first tab stop
  // (or, backwards, the last) comes first.
  int from = it != controls.end() ? static_cast<int>(it - controls.begin()) : (fPrevious ? 0 : n - 1);
  int step = fPrevious ? n - 1 : 1;
  for (int k = 1; k <= n; ++k) {
    HWND c = controls[(from + step * k) % n];
    if (control_is_tab_stop(c)) return c;
  }
  return 0;
}

HWND WINAPI GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious) {
  std::vector<HWND> controls = dialog_controls(hwndDlg);
  if (controls.empty()) return 0;
  HWND at = dialog_child_holding(hwndDlg, hwndCtrl);
  if (!at) at = controls.front();
  // A group runs from a WS_GROUP control up to the next one.
  std::vector<HWND> group = dialog_group(hwndDlg, at);
  int size = static_cast<int>(group.size());
  int from = static_cast<int>(std::find(group.begin(), group.end(), at) - group.begin());
  int step = fPrevious ? size - 1 : 1;
  for (int k = 1; k < size; ++k) {
    HWND c = group[(from + step * k) % size];
    if (control_usable(c)) return c;
  }
  return at;
}
