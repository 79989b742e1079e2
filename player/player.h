// One animation at a time: opened and checked, then played by the system's
// clock. Frames are shown when their time comes. A yield with nothing due
// does not look at the clock: a timer event set for the next due time
// tells it when to, and runs from the host's message calls, so that a host
// which yields thousands of times between them pays for no clock reads.
#pragma once

#include <memory>
#include <optional>

#include "player/animation_file.h"
#include "player/picture.h"
#include "player/sound_track.h"

namespace player {

class Player {
 public:
  Player() = default;
  ~Player();
  Player(const Player &) = delete;
  Player &operator=(const Player &) = delete;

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
  struct Playing;
  // Decodes the frames due by `elapsed`; false when one could not be read
  // or decoded (the file changed since it was checked), which ends the
  // animation.
  bool advance(uint64_t elapsed);
  // Reads a frame's palette triples (when it changes the palette) and its
  // picture, in one read unless a long sound lies between them.
  bool read_frame(Playing &p, const oa::Frame &f, const uint8_t *&triples, std::span<const uint8_t> &picture);
  // Sets the timer event for next_due_.
  void wake_at_next_due();
  // Kills the event, when one is set.
  void forget_event();
  static void CALLBACK on_due(UINT id, UINT message, uintptr_t user, uintptr_t, uintptr_t);

  struct Playing {
    const AnimationFile &file;
    std::unique_ptr<FileReader> reader;
    Picture picture;
    std::unique_ptr<SoundTrack> sound;
    oa::Palette palette{};
    size_t next_frame = 0;  // the first frame not yet decoded
    bool started = false;
    bool paused = false;
    uint64_t paused_at = 0;
    uint64_t start_ms = 0;  // clock time of frame 0
    Playing(const AnimationFile &f, std::unique_ptr<FileReader> r, std::vector<uint8_t> pixels)
        : file(f),
          reader(std::move(r)),
          picture(f.animation.header.width, f.animation.header.height, std::move(pixels)) {}
  };
  // The last animation opened, kept when it closes: opened again, as a
  // saver does each time it ends, it needs no second check.
  std::optional<AnimationFile> file_;
  // A frame's bytes as read, for the next frame to use again.
  std::vector<uint8_t> frame_bytes_;
  // The last picture's pixels, for the next picture to use again.
  std::vector<uint8_t> spare_pixels_;
  std::unique_ptr<Playing> playing_;
  int level_ = 128;
  // When yield has to do something next: the next frame, a sound refill
  // or the end.
  uint64_t next_due_ = 0;
  // The one-shot timer event set for next_due_, until it runs; 0: none.
  UINT event_ = 0;
  // Whether yield looks at the clock: once the event has run, and at
  // every call when no event could be set. Not before play, nor while
  // paused, when nothing falls due.
  bool due_ = true;
  bool ended_ = true;
};

}  // namespace player
