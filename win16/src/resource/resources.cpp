#include "resource/resources.h"

namespace win16 {

Resources::Resources(System &system) : system_(system) {}
Resources::~Resources() = default;
void Resources::attach(HINSTANCE, const Win16ResourceTable *) {}
void Resources::detach(HINSTANCE) {}

}  // namespace win16
