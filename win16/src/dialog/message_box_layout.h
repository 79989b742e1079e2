// Where a message box puts its icon, text and buttons, in the Windows 3.1
// manner: the text beside the icon, no wider than makes the box 5/8 of the
// screen, and a centred row of equally wide buttons below.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "common/geometry.h"
#include "gdi/dialog_base_units.h"
#include "win16/types.h"

namespace win16 {

struct MessageBoxButton {
  int id;
  const char *label;
};

// The buttons of an MB_ type, left to right; MB_OK's for an unknown type.
std::vector<MessageBoxButton> message_box_buttons(UINT type);

struct MessageBoxMetrics {
  DialogBaseUnits units;  // of the box's font
  int screen_width = 0;
  int frame_width = 0;    // the frame and caption around the client area
  int caption_width = 0;  // what the title bar needs to show the caption whole
  int widest_label = 0;   // the widest button text
  bool icon = false;
  // The text's size when wrapped at most this wide.
  std::function<std::pair<int, int>(int max_width)> measure_text;
};

struct MessageBoxLayout {
  int client_width = 0;
  int client_height = 0;
  Rect icon;  // empty without an icon
  Rect text;
  bool text_centered = false;  // centred lines when there is no icon
  std::vector<Rect> buttons;   // in the order of message_box_buttons
};

MessageBoxLayout layout_message_box(const MessageBoxMetrics &m, size_t button_count);

}  // namespace win16
