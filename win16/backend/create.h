// Chooses and makes a back-end by name at run time.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "backend/backend.h"
#include "common/result.h"

namespace win16::backend {

struct Options {
  std::string script_path;  // headless: the scripted user's steps
};

// name: "headless", or empty for the default.
Result<std::unique_ptr<Backend>> create(std::string_view name, const Options &options);

}  // namespace win16::backend
