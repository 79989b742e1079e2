// The desktop back-end's entry in the table of back-ends.
#pragma once

#include <memory>

#include "backend/backend.h"
#include "backend/table.h"
#include "common/result.h"

namespace win16::backend {

// A display is there to show windows on.
bool sdl_available();
Result<std::unique_ptr<Backend>> make_sdl(const Options &options);

}  // namespace win16::backend
