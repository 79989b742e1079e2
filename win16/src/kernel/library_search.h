// Where LoadLibrary finds a library file: a name with a drive or folder
// is taken as it is; a bare name is looked for in the system directory,
// then the Windows directory, then the program's own folder, and never in
// the current directory.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace win16 {

class Machine;

struct LibraryFile {
  std::string host_path;
  std::string file_name;  // the DOS path, or the host path outside the drives
};

// The name with ".DLL" added when it has no extension, as Windows adds it.
std::string library_file_name(std::string_view name);

Result<LibraryFile> find_library(const Machine &machine, std::string_view name, const std::string &program_folder);

}  // namespace win16
