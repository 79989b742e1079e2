// The help engine: WinHelp's window and requests. The window is a
// captioned popup of the layer's own class holding a read-only edit
// control with the help file's text.
#pragma once

#include <string>

#include "win16/types.h"

namespace win16 {

class System;

class Help {
 public:
  explicit Help(System &system);
  ~Help();

  BOOL request(HWND owner, LPCSTR file, UINT command, DWORD data);
  // The help window, 0 when none is open.
  HWND window() const;

 private:
  bool show(const std::string &dos_path);
  bool register_class();

  System &system_;
  HWND frame_ = 0;
  bool class_registered_ = false;
};

}  // namespace win16
