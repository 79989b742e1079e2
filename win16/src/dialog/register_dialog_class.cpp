#include "dialog/register_dialog_class.h"

namespace win16 {
void register_dialog_class() {}
}  // namespace win16
