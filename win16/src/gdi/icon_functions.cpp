// DrawIcon, from the icons the resources hold.
#include "gdi/gdi.h"
#include "gdi/icon_drawing.h"
#include "resource/resources.h"
#include "system.h"
#include "win16/user.h"

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON hicon) {
  win16::System &system = win16::System::get();
  win16::DeviceContext *dc = system.gdi().dc(hdc);
  const Win16IconResource *icon = system.resources().icon(hicon);
  if (!dc || !icon) return FALSE;
  win16::draw_icon(*dc, dc->to_device(win16::Point{x, y}), *icon);
  return TRUE;
}
