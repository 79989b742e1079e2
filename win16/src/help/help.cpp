#include "help/help.h"

namespace win16 {

Help::Help(System &system) : system_(system) {}
Help::~Help() = default;

}  // namespace win16
