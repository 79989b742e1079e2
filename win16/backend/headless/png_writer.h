// Writes pixels as a PNG file.
#pragma once

#include <string>

#include "backend/backend.h"
#include "common/result.h"

namespace win16::backend {

Result<void> write_png(const std::string &path, const PixelView &image);
inline Result<void> write_png(const std::string &path, const Image &image) {
  return write_png(path, PixelView{image.pixels.data(), image.width, image.height, image.width});
}

}  // namespace win16::backend
