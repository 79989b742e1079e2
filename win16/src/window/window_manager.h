#pragma once

namespace win16 {
class System;
class WindowManager {
 public:
  explicit WindowManager(System &system);
  ~WindowManager();

 private:
  System &system_;
};
}  // namespace win16
