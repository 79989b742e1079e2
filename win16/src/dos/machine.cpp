#include "dos/machine.h"

namespace win16 {

Machine::Machine(System &system) : system_(system) {}
Machine::~Machine() = default;

}  // namespace win16
