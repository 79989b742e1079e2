#include "player/animation_file.h"

#include <cstring>

#include "win16.h"

namespace player {

std::optional<AnimationFile> load_animation(const char *dos_path) {
  if (!dos_path || strnlen(dos_path, 128) > 127) return std::nullopt;
  struct dos_stat_t status;
  if (dos_stat(dos_path, &status) != 0 || !(status.st_mode & _S_IFREG) || status.st_size <= 0 ||
      static_cast<unsigned long>(status.st_size) > oa::kMaxFileBytes)
    return std::nullopt;
  DOSFILE *file = dos_fopen(dos_path, "rb");
  if (!file) return std::nullopt;
  AnimationFile a;
  a.bytes.resize(static_cast<size_t>(status.st_size));
  size_t got = dos_fread(a.bytes.data(), 1, a.bytes.size(), file);
  dos_fclose(file);
  // A file that changed size since it was looked at is taken as it was read.
  a.bytes.resize(got);
  oa::Parsed parsed = oa::parse(a.bytes);
  if (!parsed.animation) return std::nullopt;
  a.animation = std::move(*parsed.animation);
  a.sound.reserve(a.animation.header.sound_bytes);
  for (const oa::Frame &f : a.animation.frames)
    a.sound.insert(a.sound.end(), a.bytes.begin() + static_cast<std::ptrdiff_t>(f.sound_offset),
                   a.bytes.begin() + static_cast<std::ptrdiff_t>(f.sound_offset + f.sound_bytes));
  return a;
}

}  // namespace player
