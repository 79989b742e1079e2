// The demonstration program: runs its dialog and reports how it ended.
#include <cstdio>

#include "demo_dialog.h"
#include "demo_ids.h"

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  int result = DialogBox(hInstance, MAKEINTRESOURCE(IDD_DEMO), 0, DemoDialogProc);
  if (result == -1) {
    std::fprintf(stderr, "win16-demo: the dialog could not be made\n");
    return 2;
  }
  std::printf("The dialog ended with %s.\n", result == IDOK ? "OK" : "Cancel");
  return 0;
}
