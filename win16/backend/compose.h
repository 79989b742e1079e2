// Composes top-level surfaces into one screen image, bottom to top.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "backend/backend.h"

namespace win16::backend {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

Image compose_screen(ScreenSize size, uint32_t desktop, std::span<const Surface> surfaces);

}  // namespace win16::backend
