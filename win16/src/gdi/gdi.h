// GDI state: device contexts, brushes, pens, fonts and icons.
#pragma once

namespace win16 {

class System;

class Gdi {
 public:
  explicit Gdi(System &system);
  ~Gdi();

 private:
  System &system_;
};

}  // namespace win16
