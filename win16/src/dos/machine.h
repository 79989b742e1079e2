// The emulated machine: the prefix folder, its drives and their host folders.
#pragma once

#include "backend/backend.h"

namespace win16 {

class System;

class Machine {
 public:
  explicit Machine(System &system);
  ~Machine();
  // [Display] of machine.ini: the headless screen's size.
  backend::ScreenSize display_size() const { return {}; }

 private:
  System &system_;
};

}  // namespace win16
