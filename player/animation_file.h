// An animation read whole from its DOS path through the system's file
// services, and checked; a file that cannot be read or is no valid .oa
// gives nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/format/oa_format.h"

namespace player {

struct AnimationFile {
  std::vector<uint8_t> bytes;
  oa::Animation animation;
  // Every frame's sound, one after another, as it plays.
  std::vector<uint8_t> sound;
};

std::optional<AnimationFile> load_animation(const char *dos_path);

}  // namespace player
