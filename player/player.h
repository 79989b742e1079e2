// One animation at a time: opened and checked, then played by the system's
// clock. Frames are shown when their time comes; a call with nothing due
// costs one look at the clock.
#pragma once

#include <memory>
#include <optional>

#include "player/animation_file.h"
#include "player/picture.h"
#include "player/sound_track.h"

namespace player {

class Player {
 public:
  // Closes what played and opens the next; a file that cannot be played
  // leaves nothing open, so that the next yield reports the end.
  void open(const char *dos_path);
  void play();
  void pause();
  void stop();
  void close();
  void set_level(int level) { level_ = level < 0 ? 0 : level; }
  // True once the animation has ended, or when there is none.
  bool yield();

 private:
  void advance(uint64_t now);

  struct Playing {
    const AnimationFile &file;
    Picture picture;
    std::unique_ptr<SoundTrack> sound;
    oa::Palette palette{};
    size_t next_frame = 0;  // the first frame not yet decoded
    bool started = false;
    bool paused = false;
    uint64_t paused_at = 0;
    uint64_t start_ms = 0;  // clock time of frame 0
    Playing(const AnimationFile &f, std::vector<uint8_t> pixels)
        : file(f), picture(f.animation.header.width, f.animation.header.height, std::move(pixels)) {}
  };
  // The last animation opened, kept when it closes: opened again, as a
  // saver does each time it ends, it needs no second check.
  std::optional<AnimationFile> file_;
  // The last picture's pixels, for the next picture to use again.
  std::vector<uint8_t> spare_pixels_;
  std::unique_ptr<Playing> playing_;
  int level_ = 128;
  // When yield has to do something next: the next frame, a sound refill
  // or the end. Before it, yield only reads the clock.
  uint64_t next_due_ = 0;
  bool ended_ = true;
};

}  // namespace player
