#include "dialog/dialog_state.h"

#include <memory>

#include "system.h"
#include "win16/gdi.h"

namespace win16 {

DialogState::~DialogState() {
  // The controls are gone by now, so nothing draws with the font any more.
  if (owns_font && font && System::current()) DeleteObject(font);
}

DialogState *dialog_state(HWND hwnd) { return window_object_as<DialogState>(hwnd); }

DialogState *ensure_dialog_state(HWND hwnd) {
  if (DialogState *state = dialog_state(hwnd)) return state;
  if (!IsWindow(hwnd) || window_object(hwnd)) return nullptr;
  auto state = std::make_unique<DialogState>();
  DialogState *raw = state.get();
  if (!attach_window_object(hwnd, std::move(state))) return nullptr;
  return raw;
}

}  // namespace win16
