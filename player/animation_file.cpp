#include "player/animation_file.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "win16.h"

namespace player {

namespace {

// Reads the file over `bytes` from their start, a chunk at a time, and
// compares as it goes, so that bytes already held are read through a
// buffer the cache keeps. Returns how many bytes there were, up to
// bytes.size(); `changed` says whether they differ from what was held.
size_t read_over(DOSFILE *file, std::vector<uint8_t> &bytes, bool &changed) {
  constexpr size_t kChunk = 64 * 1024;
  auto chunk = std::make_unique_for_overwrite<uint8_t[]>(kChunk);
  changed = false;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t want = std::min(kChunk, bytes.size() - at);
    const size_t got = dos_fread(chunk.get(), 1, want, file);
    if (std::memcmp(chunk.get(), bytes.data() + at, got) != 0) {
      changed = true;
      std::memcpy(bytes.data() + at, chunk.get(), got);
      at += got;
      if (got == want) at += dos_fread(bytes.data() + at, 1, bytes.size() - at, file);
      return at;
    }
    at += got;
    if (got < want) break;
  }
  changed = changed || at < bytes.size();
  return at;
}

}  // namespace

bool load_animation(const char *dos_path, std::optional<AnimationFile> &file) {
  const bool held = file.has_value();
  auto fail = [&] {
    file.reset();
    return false;
  };
  if (!dos_path || strnlen(dos_path, 128) > 127) return fail();
  struct dos_stat_t status;
  if (dos_stat(dos_path, &status) != 0 || !(status.st_mode & _S_IFREG) || status.st_size <= 0 ||
      static_cast<unsigned long>(status.st_size) > oa::kMaxFileBytes)
    return fail();
  DOSFILE *in = dos_fopen(dos_path, "rb");
  if (!in) return fail();
  const size_t size = static_cast<size_t>(status.st_size);
  AnimationFile &a = held ? *file : file.emplace();
  bool changed = true;
  size_t got;
  if (held && a.bytes.size() == size) {
    got = read_over(in, a.bytes, changed);
  } else {
    a.bytes.resize(size);
    got = dos_fread(a.bytes.data(), 1, a.bytes.size(), in);
  }
  dos_fclose(in);
  // A file that changed size since it was looked at is taken as it was read.
  a.bytes.resize(got);
  if (!changed) return true;
  oa::Parsed parsed = oa::parse(a.bytes);
  if (!parsed.animation) return fail();
  a.animation = std::move(*parsed.animation);
  a.sound.clear();
  a.sound.reserve(a.animation.header.sound_bytes);
  for (const oa::Frame &f : a.animation.frames)
    a.sound.insert(a.sound.end(), a.bytes.begin() + static_cast<std::ptrdiff_t>(f.sound_offset),
                   a.bytes.begin() + static_cast<std::ptrdiff_t>(f.sound_offset + f.sound_bytes));
  return true;
}

}  // namespace player
