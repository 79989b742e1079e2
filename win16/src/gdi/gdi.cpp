#include "gdi/gdi.h"

#include "common/trace.h"
#include "gdi/scaled_font.h"
#include "system.h"

namespace win16 {

namespace {
// Handles 1 to 21 stay free: a brush handle that small is a system colour
// index plus one.
constexpr uint16_t kFirstObjectHandle = 0x20;

FontSpec stock_font(int index) {
  FontSpec spec;
  switch (index) {
    case SYSTEM_FONT:
      spec.face = "System";
      spec.height = 16;
      spec.weight = FW_BOLD;
      spec.pitch_and_family = VARIABLE_PITCH | FF_SWISS;
      break;
    case ANSI_VAR_FONT:
      spec.face = "MS Sans Serif";
      spec.height = -11;
      spec.pitch_and_family = VARIABLE_PITCH | FF_SWISS;
      break;
    case ANSI_FIXED_FONT:
      spec.face = "Courier";
      spec.height = -13;
      spec.pitch_and_family = FIXED_PITCH | FF_MODERN;
      break;
    default:  // OEM_FIXED_FONT
      spec.face = "Terminal";
      spec.height = 12;
      spec.pitch_and_family = FIXED_PITCH | FF_MODERN;
      break;
  }
  return spec;
}

// The twenty static colours Windows kept in every system palette.
Palette default_palette() {
  static constexpr uint8_t kColors[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                             {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                             {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                             {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                             {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  Palette palette;
  for (const auto &c : kColors) palette.entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
  return palette;
}
}  // namespace

Gdi::Gdi(System &system) : system_(system), objects_(kFirstObjectHandle) { make_stock_objects(); }

Gdi::~Gdi() = default;

void Gdi::make_stock_objects() {
  auto add_stock = [this](auto value) { return add(GdiObject{value, true}); };
  stock_[WHITE_BRUSH] = add_stock(Brush{false, RGB(255, 255, 255)});
  stock_[LTGRAY_BRUSH] = add_stock(Brush{false, RGB(192, 192, 192)});
  stock_[GRAY_BRUSH] = add_stock(Brush{false, RGB(128, 128, 128)});
  stock_[DKGRAY_BRUSH] = add_stock(Brush{false, RGB(64, 64, 64)});
  stock_[BLACK_BRUSH] = add_stock(Brush{false, RGB(0, 0, 0)});
  stock_[NULL_BRUSH] = add_stock(Brush{true, 0});
  stock_[WHITE_PEN] = add_stock(Pen{PS_SOLID, 1, RGB(255, 255, 255)});
  stock_[BLACK_PEN] = add_stock(Pen{PS_SOLID, 1, RGB(0, 0, 0)});
  stock_[NULL_PEN] = add_stock(Pen{PS_NULL, 1, 0});
  for (int index : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT})
    stock_[index] = add_stock(Font{stock_font(index), nullptr, false});
  for (int i = 0; i < kSysColorCount; ++i) sys_brushes_[i] = add_stock(Brush{false, sys_color(i)});
  stock_[DEFAULT_PALETTE] = add_stock(default_palette());
}

HDC Gdi::create_dc(const DcTarget &target) {
  return dcs_.add(std::make_unique<DeviceContext>(target, stock_[WHITE_BRUSH], stock_[BLACK_PEN], stock_[SYSTEM_FONT]));
}

void Gdi::release_dc(HDC hdc) {
  if (DeviceContext *context = dc(hdc); context && context->target().window) {
    for (const Rect &drawn : context->take_damage()) released_damage_.push_back({context->framebuffer(), drawn});
  }
  dcs_.remove(hdc);
}

std::vector<Gdi::Damage> Gdi::take_damage() {
  std::vector<Damage> out = std::move(released_damage_);
  released_damage_.clear();
  dcs_.for_each([&](auto, DeviceContext &context) {
    if (!context.target().window) return;
    for (const Rect &drawn : context.take_damage()) out.push_back({context.framebuffer(), drawn});
  });
  return out;
}

bool Gdi::retarget_dc(HDC hdc, const DcTarget &target) {
  DeviceContext *context = dc(hdc);
  if (!context) return false;
  if (context->target().window) {
    for (const Rect &drawn : context->take_damage()) released_damage_.push_back({context->framebuffer(), drawn});
  }
  context->retarget(target);
  return true;
}

HGDIOBJ Gdi::add(GdiObject object) { return objects_.add(std::make_unique<GdiObject>(std::move(object))); }

bool Gdi::remove(HGDIOBJ handle) {
  GdiObject *found = object(handle);
  if (!found) return false;
  if (!found->stock) objects_.remove(handle);
  return true;
}

HGDIOBJ Gdi::stock(int index) const {
  if (index < 0 || index >= static_cast<int>(stock_.size())) return 0;
  return stock_[index];
}

const Brush *Gdi::brush(HBRUSH handle) {
  if (handle >= 1 && handle <= kSysColorCount) handle = sys_brushes_[handle - 1];
  GdiObject *found = object(handle);
  return found ? std::get_if<Brush>(&found->value) : nullptr;
}

const Pen *Gdi::pen(HPEN handle) {
  GdiObject *found = object(handle);
  return found ? std::get_if<Pen>(&found->value) : nullptr;
}

Font *Gdi::font(HFONT handle) {
  GdiObject *found = object(handle);
  return found ? std::get_if<Font>(&found->value) : nullptr;
}

Palette *Gdi::palette(HPALETTE handle) {
  GdiObject *found = object(handle);
  return found ? std::get_if<Palette>(&found->value) : nullptr;
}

const Palette &Gdi::dc_palette(const DeviceContext &context) {
  if (const Palette *selected = palette(context.state().palette)) return *selected;
  return *palette(stock_[DEFAULT_PALETTE]);
}

ScaledFont *Gdi::scaled(Font &f) {
  if (!f.looked_up) {
    f.looked_up = true;
    auto found = fonts_.get(f.spec);
    if (found) {
      f.scaled = found.value();
    } else {
      system_.trace().write("gdi.font_missing", {{"face", f.spec.face}, {"error", found.error()}});
    }
  }
  return f.scaled.get();
}

ScaledFont *Gdi::dc_font(const DeviceContext &context) {
  Font *selected = font(context.state().font);
  if (!selected) selected = font(stock_[SYSTEM_FONT]);
  return selected ? scaled(*selected) : nullptr;
}

}  // namespace win16
