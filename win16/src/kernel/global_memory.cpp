#include "kernel/global_memory.h"

namespace win16 {

GlobalMemory::GlobalMemory(System &system) : system_(system) {}
GlobalMemory::~GlobalMemory() = default;

}  // namespace win16
