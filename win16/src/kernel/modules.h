// Modules: the running program and the libraries it loads.
#pragma once

#include <string>

#include "win16/types.h"

namespace win16 {

class System;

class Modules {
 public:
  explicit Modules(System &system);
  ~Modules();
  // The instance handle of the running program.
  HINSTANCE register_program(const std::string &host_path);
  // Non-null while another copy of the same program runs.
  HINSTANCE previous_instance() const { return 0; }

 private:
  System &system_;
};

}  // namespace win16
