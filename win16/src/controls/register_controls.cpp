#include "controls/register_controls.h"

namespace win16 {
void register_control_classes() {}
}  // namespace win16
