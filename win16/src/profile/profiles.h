// Initialisation files, parsed once and kept while they stay unchanged.
#pragma once

namespace win16 {

class System;

class Profiles {
 public:
  explicit Profiles(System &system);
  ~Profiles();

 private:
  System &system_;
};

}  // namespace win16
