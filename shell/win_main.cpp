// The main entry: pen sign-on, the section name, the help message and its
// hook, then saver mode or setup mode by the command line.
#include "playback/shared_strings.h"
#include "setup/setup_dialog.h"
#include "shell/shell.h"

// Starts the program, picks a mode and undoes its registrations on the way out. WinMain sets up
// the globals that the dialogs, the hook and the saver window share, then runs either RunSaver's
// message loop or the modal setup dialog. Both return before the hook is removed and its thunk
// freed, so F1 works throughout either mode.
typedef BOOL(FAR *REGISTERPENAPP_PROC)(UINT flags, BOOL registering);

HINSTANCE programInstance;
HWND saverWindow;
UINT helpMessage;
HOOKPROC previousHook;

// Kept because UnhookWindowsHook and FreeProcInstance need the same thunk address that was
// installed.
static HOOKPROC hookInstance;

// Compares the whole command line without regard to case: "/S" matches "/s", but "/s x" does not.
static BOOL IsSwitch(LPCSTR commandLine, LPCSTR a, LPCSTR b, LPCSTR c) {
  return lstrcmpi(commandLine, a) == 0 || lstrcmpi(commandLine, b) == 0 || lstrcmpi(commandLine, c) == 0;
}

BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance) {
  WNDCLASS wc;

  // One saver at a time: another copy of the program is already running.
  if (previousInstance) return FALSE;
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = SCREENSAVERPROC;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(IDI_ORVANTA));
  // With no class cursor, Windows does not put a pointer back after SaverDefaultProc hides it.
  wc.hCursor = 0;
  wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
  wc.lpszMenuName = NULL;
  wc.lpszClassName = SAVER_CLASS_NAME;
  if (!RegisterClass(&wc)) return FALSE;
  // WM_CREATE is handled inside this call, so saverWindow is still unset while OnCreate runs.
  saverWindow = CreateWindowEx(WS_EX_TOPMOST, SAVER_CLASS_NAME, "", WS_POPUP | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0, instance, NULL);
  return saverWindow != 0;
}

int RunSetupDialog(HINSTANCE instance, BOOL ownedByActive) {
  DLGPROC proc = (DLGPROC)MakeProcInstance((FARPROC)SCREENSAVERCONFIGUREDIALOG, instance);
  HWND owner;

  if (!proc) return 0;
  // Only the /c form takes the active window as owner, which is disabled while the dialog is open.
  owner = ownedByActive ? GetActiveWindow() : 0;
  DialogBox(instance, MAKEINTRESOURCE(IDD_SETUP), owner, proc);
  FreeProcInstance((FARPROC)proc);
  return 1;
}

static int RunSaver(HINSTANCE instance, HINSTANCE previousInstance) {
  MSG msg;

  if (!CreateSaverWindow(instance, previousInstance)) return 0;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return (int)msg.wParam;
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
  REGISTERPENAPP_PROC registerPenApp = NULL;
  HMODULE pen;
  int result;

  (void)nCmdShow;
  programInstance = hInstance;

  // This metric is the handle of the pen library, or 0 when there is none.
  pen = (HMODULE)GetSystemMetrics(SM_PENWINDOWS);
  if (pen) registerPenApp = (REGISTERPENAPP_PROC)GetProcAddress(pen, "RegisterPenApp");
  if (registerPenApp) registerPenApp(1, TRUE);

  LoadString(hInstance, IDS_SECTIONNAME, SectionName, sizeof SectionName);
  // The section name doubles as the message name, so it must be loaded first.
  helpMessage = RegisterWindowMessage(SectionName);
  if (helpMessage) {
    hookInstance = (HOOKPROC)MakeProcInstance((FARPROC)HELPMESSAGEFILTERHOOKFUNCTION, hInstance);
    // The hook passes events it does not handle on to previousHook.
    previousHook = SetWindowsHook(WH_MSGFILTER, hookInstance);
  }

  if (IsSwitch(lpszCmdLine, "/s", "-s", "s"))
    result = RunSaver(hInstance, hPrevInstance);
  else
    result = RunSetupDialog(hInstance, IsSwitch(lpszCmdLine, "/c", "-c", "c"));

  if (registerPenApp) registerPenApp(1, FALSE);
  if (helpMessage) {
    // Unhook before freeing, or Windows could call a thunk that is gone.
    UnhookWindowsHook(WH_MSGFILTER, hookInstance);
    FreeProcInstance((FARPROC)hookInstance);
  }
  return result;
}
