// GDI state: device contexts and the brushes, pens and fonts that programs
// select into them, with the stock objects and system-colour brushes.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "common/handle_table.h"
#include "gdi/dc_target.h"
#include "gdi/device_context.h"
#include "gdi/font_library.h"
#include "gdi/gdi_object.h"
#include "gdi/sys_colors.h"

namespace win16 {

class System;
class ScaledFont;

class Gdi {
 public:
  explicit Gdi(System &system);
  ~Gdi();

  // Device contexts, made and released by the window manager. A context
  // starts with the default objects and modes, as GetDC's did.
  HDC create_dc(const DcTarget &target);
  void release_dc(HDC hdc);
  DeviceContext *dc(HDC hdc) { return dcs_.get(hdc); }
  bool retarget_dc(HDC hdc, const DcTarget &target);

  // What the contexts drew on windows since the last call, contexts still
  // held and released alike; the compositor matches the framebuffers to
  // windows (one that is gone matches none).
  struct Damage {
    const Framebuffer *framebuffer = nullptr;
    Rect rect;
  };
  std::vector<Damage> take_damage();

  HGDIOBJ add(GdiObject object);
  GdiObject *object(HGDIOBJ handle) { return objects_.get(handle); }
  // False for a handle that is no object; stock objects stay.
  bool remove(HGDIOBJ handle);
  HGDIOBJ stock(int index) const;
  HBRUSH sys_color_brush(int index) const { return is_sys_color(index) ? sys_brushes_[index] : 0; }

  // Null when the handle is no such object. A brush may also be given as
  // a system colour index plus one, as class backgrounds are.
  const Brush *brush(HBRUSH handle);
  const Pen *pen(HPEN handle);
  Font *font(HFONT handle);
  Palette *palette(HPALETTE handle);
  // The palette a context's DIB_PAL_COLORS tables index: its selected one,
  // else the default palette.
  const Palette &dc_palette(const DeviceContext &dc);
  // The glyphs of a font object; null when no font could be opened.
  ScaledFont *scaled(Font &font);
  // The font a context draws with: its selected font, else the system font.
  ScaledFont *dc_font(const DeviceContext &dc);

 private:
  void make_stock_objects();

  System &system_;
  // Declared before the objects, so destroyed after them: fonts hold
  // faces the library opened.
  FontLibrary fonts_;
  HandleTable<GdiObject> objects_;
  HandleTable<DeviceContext> dcs_;
  std::vector<Damage> released_damage_;
  std::array<HGDIOBJ, DEFAULT_PALETTE + 1> stock_{};
  std::array<HBRUSH, kSysColorCount> sys_brushes_{};
};

}  // namespace win16
