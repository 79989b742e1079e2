// A dialog on the screen, checked by its pixels: the active caption, the
// modal frame, the default button's heavy frame and the white background.
#include <gtest/gtest.h>

#include <cstdio>

#include "backend/headless/png_writer.h"
#include "support/dialog_fixture.h"
#include "window/window_manager.h"

namespace dlgtest {
namespace {

class DialogPaintTest : public DialogTest {
 protected:
  win16::backend::Image screen() {
    const win16::backend::PixelView view = system().windows().screen();
    win16::backend::Image image{view.width, view.height, {}};
    for (int y = 0; y < view.height; ++y)
      image.pixels.insert(image.pixels.end(), view.row(y), view.row(y) + view.width);
    return image;
  }
};

struct Expected {
  const char *what;
  int x, y;  // screen
  uint32_t rgb;
};

TEST_F(DialogPaintTest, ADialogShowsTheWindows31Look) {
  HWND dlg = make_dialog(IDD_PAINT, 0);
  ASSERT_TRUE(dlg);
  ShowWindow(dlg, SW_SHOWNORMAL);
  pump();

  RECT w{}, b{};
  GetWindowRect(dlg, &w);
  GetWindowRect(GetDlgItem(dlg, IDOK), &b);
  POINT client{0, 0};
  ClientToScreen(dlg, &client);
  RECT c{};
  GetClientRect(dlg, &c);
  int mid_y = (w.top + w.bottom) / 2;
  int button_mid = (b.top + b.bottom) / 2;
  const Expected want[] = {
      {"frame's outer line", w.left, mid_y, 0x000000},
      {"frame's outer line at the bottom", (w.left + w.right) / 2, w.bottom - 1, 0x000000},
      {"active caption", w.left + (w.right - w.left) * 7 / 8, (w.top + client.y) / 2 + 1, 0x000080},
      {"background", client.x + 3, client.y + c.bottom - 3, 0xFFFFFF},
      {"background beside the button", b.left - 3, button_mid, 0xFFFFFF},
      {"default button's outer frame line", b.left, button_mid, 0x000000},
      {"default button's inner frame line", b.left + 1, button_mid, 0x000000},
      {"button face", b.left + 6, button_mid, 0xC0C0C0},
  };
  win16::backend::Image image = screen();
  for (const auto &e : want) {
    ASSERT_TRUE(e.x >= 0 && e.y >= 0 && e.x < image.width && e.y < image.height) << e.what;
    uint32_t got = image.pixels[static_cast<size_t>(e.y) * image.width + e.x];
    if (got != e.rgb) {
      std::string path = temp_dir() + "/dialog_paint_actual.png";
      auto written = win16::backend::write_png(path, image);
      char detail[160];
      std::snprintf(detail, sizeof detail, "%s at (%d, %d): 0x%06X, expected 0x%06X", e.what, e.x, e.y, got, e.rgb);
      FAIL() << detail << "; the screen is in " << (written ? path : written.error());
    }
  }
}

}  // namespace
}  // namespace dlgtest
