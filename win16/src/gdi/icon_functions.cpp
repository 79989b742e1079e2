// DrawIcon, from the icons the resources hold.
#include "gdi/gdi.h"
#include "win16/user.h"
#include "gdi/icon_drawing.h"
#include "resource/resources.h"
#include "system.h"

namespace {
// The resources learn to look icons up by handle in their own change;
// until then no handle names an icon.
template <typename R>
const Win16IconResource *find_icon(R &resources, HICON icon) {
  if constexpr (requires { resources.icon(icon); })
    return resources.icon(icon);
  else
    return nullptr;
}
}  // namespace

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON hicon) {
  win16::System &system = win16::System::get();
  win16::DeviceContext *dc = system.gdi().dc(hdc);
  const Win16IconResource *icon = find_icon(system.resources(), hicon);
  if (!dc || !icon) return FALSE;
  win16::draw_icon(*dc, dc->to_device(win16::Point{x, y}), *icon);
  return TRUE;
}
