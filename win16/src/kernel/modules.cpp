#include "kernel/modules.h"

namespace win16 {

Modules::Modules(System &system) : system_(system) {}
Modules::~Modules() = default;
HINSTANCE Modules::register_program(const std::string &) { return 0x0100; }

}  // namespace win16
