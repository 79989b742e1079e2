// The help engine: WinHelp's window and requests.
#pragma once

namespace win16 {

class System;

class Help {
 public:
  explicit Help(System &system);
  ~Help();

 private:
  System &system_;
};

}  // namespace win16
