// An animation opened from its DOS path through the system's file
// services and checked, a chunk at a time: what is kept of it is its
// frames' places and a digest of each chunk, never its bytes; a file that
// cannot be read or is no valid .oa gives nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "player/file_reader.h"
#include "player/format/oa_format.h"

namespace player {

struct AnimationFile {
  oa::Animation animation;
  size_t size = 0;
  // One for each chunk of the file as it was checked.
  std::vector<uint64_t> digests;
};

// Opens the animation at dos_path and checks it into `file`, which may
// hold the one opened before. A saver opens the same animation again each
// time it ends: when the file has the size it had and every chunk read has
// the digest it had, the check it passed then still stands; any other
// bytes, or a read that fails, are checked whole. Gives the open file to
// play from; null, and `file` empty, when the file cannot be read or is no
// valid .oa.
std::unique_ptr<FileReader> load_animation(const char *dos_path, std::optional<AnimationFile> &file);

}  // namespace player
