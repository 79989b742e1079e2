#include "gdi/gdi.h"

namespace win16 {

Gdi::Gdi(System &system) : system_(system) {}
Gdi::~Gdi() = default;

}  // namespace win16
