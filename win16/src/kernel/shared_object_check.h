// Whether a file is a whole shared object of this machine, read before the
// host's loader maps it: the loader trusts the headers it maps by, and a
// file cut short under a mapped segment kills the process on first touch.
#pragma once

#include <string>

#include "common/result.h"

namespace win16 {

// The file's ELF header names this build's class, byte order and machine
// and a shared object; its program headers, every segment's bytes and the
// section header table (when it has one) lie inside the file.
Result<void> check_shared_object(const std::string &host_path);

}  // namespace win16
