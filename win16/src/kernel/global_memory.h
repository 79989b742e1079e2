// Global memory blocks handed out by GlobalAlloc.
#pragma once

namespace win16 {

class System;

class GlobalMemory {
 public:
  explicit GlobalMemory(System &system);
  ~GlobalMemory();

 private:
  System &system_;
};

}  // namespace win16
