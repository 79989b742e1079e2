#include "dialog/message_box_layout.h"

#include <algorithm>

#include "win16.h"

namespace win16 {

std::vector<MessageBoxButton> message_box_buttons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {{IDOK, "OK"}};
  }
}

MessageBoxLayout layout_message_box(const MessageBoxMetrics &m, size_t button_count) {
  // Margins and sizes in dialog units of the box's font, as a dialog
  // template would give them.
  const int bx = m.units.x, by = m.units.y;
  const int margin_x = 2 * bx;      // 8 units
  const int margin_y = by * 3 / 4;  // 6 units
  const int icon_gap = 2 * bx;
  const int row_gap = by * 3 / 4;
  const int button_gap = 2 * bx;
  const int button_height = by * 7 / 4;  // 14 units
  const int icon_size = 32;
  const int button_width = std::max(10 * bx, m.widest_label * 3 / 2 + 2 * bx);

  MessageBoxLayout out;
  int text_left = margin_x + (m.icon ? icon_size + icon_gap : 0);
  int max_client = m.screen_width * 5 / 8 - m.frame_width;
  int max_text = std::max(max_client - text_left - margin_x, 10 * bx);
  auto [text_w, text_h] = m.measure_text ? m.measure_text(max_text) : std::pair<int, int>{0, 0};
  text_w = std::min(text_w, max_text);

  int text_top = margin_y;
  int content_bottom = text_top + text_h;
  if (m.icon) {
    out.icon = Rect::from_size(margin_x, margin_y, icon_size, icon_size);
    // A short text stands level with the middle of the icon.
    if (text_h < icon_size) text_top += (icon_size - text_h) / 2;
    content_bottom = std::max(text_top + text_h, out.icon.bottom);
  }

  int n = static_cast<int>(button_count);
  int row_width = n * button_width + std::max(0, n - 1) * button_gap;
  out.client_width = std::max({text_left + text_w + margin_x, row_width + 2 * margin_x, m.caption_width});
  int row_top = content_bottom + row_gap;
  out.client_height = row_top + button_height + margin_y;

  out.text_centered = !m.icon;
  if (m.icon) {
    out.text = Rect::from_size(text_left, text_top, text_w, text_h);
  } else {
    out.text = Rect::from_size(margin_x, text_top, out.client_width - 2 * margin_x, text_h);
  }
  int x = (out.client_width - row_width) / 2;
  for (int i = 0; i < n; ++i) {
    out.buttons.push_back(Rect::from_size(x, row_top, button_width, button_height));
    x += button_width + button_gap;
  }
  return out;
}

}  // namespace win16
