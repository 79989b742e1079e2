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

// Reads the animation at dos_path into `file`, which may hold the one read
// before. A saver opens the same animation again each time it ends: when
// the bytes read are the ones `file` holds, the check they passed then
// still stands and their buffers serve again; any other bytes are checked
// whole. False, and `file` empty, when the file cannot be read or is no
// valid .oa.
bool load_animation(const char *dos_path, std::optional<AnimationFile> &file);

}  // namespace player
