// Writes a parsed script as a C++ source that defines the module's
// resource table, in the layout of win16/resource_table.h.
#pragma once

#include <string>
#include <string_view>

#include "resource_script.h"

namespace rc {

// `source` names the script in the generated file's first comment.
std::string write_table(const ResourceScript &script, std::string_view symbol, std::string_view source);

// A C string literal holding exactly these bytes.
std::string c_literal(std::string_view bytes);

}  // namespace rc
