// An animation's sound, fed to the wave output a few buffers ahead so
// that it plays on with the frames.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "player/format/oa_format.h"
#include "win16.h"

namespace player {

class SoundTrack {
 public:
  // Opens the wave output at `level` (1 to 128); silent when it cannot.
  SoundTrack(const oa::Sound &format, std::span<const uint8_t> pcm, int level);
  ~SoundTrack();  // stops at once
  SoundTrack(const SoundTrack &) = delete;
  SoundTrack &operator=(const SoundTrack &) = delete;

  // Queues what fits into the free buffers.
  void feed();
  void pause();
  void resume();
  bool open() const { return device_ != 0; }

 private:
  static constexpr int kBuffers = 4;
  static constexpr int kBufferMs = 200;

  std::span<const uint8_t> pcm_;
  size_t next_ = 0;   // the first byte not yet queued
  size_t chunk_ = 0;  // bytes a buffer
  HWAVEOUT device_ = 0;
  std::array<WAVEHDR, kBuffers> headers_{};
};

}  // namespace player
