// The headless back-end's entry in the table of back-ends.
#pragma once

#include <memory>

#include "backend/backend.h"
#include "backend/table.h"
#include "common/result.h"

namespace win16::backend {

bool headless_available();
Result<std::unique_ptr<Backend>> make_headless(const Options &options);

}  // namespace win16::backend
