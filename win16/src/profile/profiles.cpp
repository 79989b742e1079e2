#include "profile/profiles.h"

namespace win16 {

Profiles::Profiles(System &system) : system_(system) {}
Profiles::~Profiles() = default;

}  // namespace win16
