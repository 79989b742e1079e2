// Module definition files (.def): the module's name, its description and
// the procedures it exports by name and ordinal.
#pragma once

#include <string>

#include "resource_script.h"

namespace rc {

// Throws CompileError; `path` names the file in errors.
ModuleDefinition parse_module_definition(const std::string &text, const std::string &path);

}  // namespace rc
