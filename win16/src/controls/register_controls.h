// Registers the predefined control classes ("BUTTON", "STATIC", "EDIT",
// "LISTBOX") as global classes; the window manager calls it at start-up.
#pragma once

namespace win16 {
void register_control_classes();
}
