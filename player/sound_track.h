// An animation's sound, read from its file a buffer at a time and fed to
// the wave output a few buffers ahead, so that it plays on with the
// frames.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "player/file_reader.h"
#include "player/format/oa_format.h"
#include "win16.h"

namespace player {

class SoundTrack {
 public:
  // Opens the wave output at `level` (1 to 128) for the frames' sound,
  // which `file` reads; silent when it cannot. Both must outlive it.
  SoundTrack(const oa::Header &header, std::span<const oa::Frame> frames, FileReader &file, int level);
  ~SoundTrack();  // stops at once
  SoundTrack(const SoundTrack &) = delete;
  SoundTrack &operator=(const SoundTrack &) = delete;

  // Queues what fits into the free buffers. A read that fails ends the
  // sound there.
  void feed();
  void pause();
  void resume();
  bool open() const { return device_ != 0; }

 private:
  static constexpr int kBuffers = 4;
  static constexpr int kBufferMs = 200;

  // The track's next n bytes, frame after frame, into out.
  bool read_next(size_t n, uint8_t *out);

  std::span<const oa::Frame> frames_;
  FileReader &file_;
  size_t left_ = 0;    // bytes not yet queued
  size_t frame_ = 0;   // the frame whose sound comes next,
  size_t within_ = 0;  // and how much of it is queued
  size_t chunk_ = 0;   // bytes a buffer
  HWAVEOUT device_ = 0;
  std::array<WAVEHDR, kBuffers> headers_{};
  std::array<std::vector<uint8_t>, kBuffers> buffers_;
};

}  // namespace player
