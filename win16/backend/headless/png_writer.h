// Writes an image as a PNG file.
#pragma once

#include <string>

#include "backend/backend.h"
#include "common/result.h"

namespace win16::backend {

Result<void> write_png(const std::string &path, const Image &image);

}  // namespace win16::backend
