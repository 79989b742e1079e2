// The emulated machine: the prefix folder, its drives and their host
// folders. DOS paths become host paths here and nowhere else.
#pragma once

#include <string>
#include <string_view>

#include "backend/backend.h"
#include "common/result.h"

namespace win16 {

class System;

class Machine {
 public:
  explicit Machine(System &system);
  ~Machine();

  // The prefix folder on the host.
  const std::string &prefix() const { return prefix_; }
  // [Display] of machine.ini: the headless screen's size.
  backend::ScreenSize display_size() const { return display_; }

  // DOS forms, without a trailing backslash.
  std::string windows_directory() const { return "C:\\WINDOWS"; }
  std::string system_directory() const { return "C:\\WINDOWS\\SYSTEM"; }

  // The host path of a DOS path (drive letter, backslashes, names in any
  // case). The last component need not exist, so that a file can be made.
  Result<std::string> host_path(std::string_view dos_path) const;

 private:
  System &system_;
  std::string prefix_;
  backend::ScreenSize display_;
};

}  // namespace win16
