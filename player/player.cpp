#include "player/player.h"

#include <algorithm>

#include "win16.h"

namespace player {

namespace {
// How often the sound is fed while a long frame shows.
constexpr uint64_t kFeedMs = 100;
}  // namespace

void Player::open(const char *dos_path) {
  close();
  next_due_ = 0;
  if (!load_animation(dos_path, file_)) return;
  playing_ = std::make_unique<Playing>(*file_, std::move(spare_pixels_));
  // The first frame is ready before play, so that play shows it at once.
  advance(0);
  ended_ = false;
}

void Player::play() {
  if (!playing_) return;
  Playing &p = *playing_;
  const uint64_t now = timeGetTime();
  if (p.paused) {
    p.paused = false;
    p.start_ms += now - p.paused_at;
    if (p.sound) p.sound->resume();
  } else if (!p.started) {
    p.started = true;
    p.start_ms = now;
    p.sound = std::make_unique<SoundTrack>(p.file.animation.header.sound, p.file.sound, level_);
    p.picture.show();
  }
  next_due_ = 0;
}

void Player::pause() {
  if (!playing_ || !playing_->started || playing_->paused) return;
  playing_->paused = true;
  playing_->paused_at = timeGetTime();
  if (playing_->sound) playing_->sound->pause();
}

void Player::stop() {
  if (playing_) playing_->sound.reset();
  ended_ = true;
}

void Player::close() {
  if (playing_) {
    playing_->sound.reset();
    playing_->picture.clear();
    spare_pixels_ = std::move(playing_->picture.pixels());
  }
  playing_.reset();
  ended_ = true;
}

void Player::advance(uint64_t elapsed) {
  Playing &p = *playing_;
  const std::vector<oa::Frame> &frames = p.file.animation.frames;
  const std::span<const uint8_t> bytes = p.file.bytes;
  // Every frame that is due is decoded (deltas build on each other); only
  // the picture they leave is drawn.
  while (p.next_frame < frames.size() && frames[p.next_frame].start_ms <= elapsed) {
    const oa::Frame &f = frames[p.next_frame++];
    if (f.palette_count) {
      oa::apply_palette(bytes, f, p.palette);
      p.picture.set_palette(p.palette);
    }
    oa::Rows rows;
    // Checked when the file was opened, so this cannot fail.
    oa::apply_picture(bytes.subspan(f.picture_offset, f.picture_bytes), f.kind, p.picture.width(), p.picture.pixels(),
                      &rows, p.picture.changed_rows());
    p.picture.changed_columns(rows.left, rows.right);
  }
}

bool Player::yield() {
  if (ended_) return true;
  const uint64_t now = timeGetTime();
  if (now < next_due_) return false;
  Playing &p = *playing_;
  if (!p.started || p.paused) {
    next_due_ = now + kFeedMs;
    return false;
  }
  const uint64_t elapsed = now - p.start_ms;
  advance(elapsed);
  p.picture.show();
  if (p.sound) p.sound->feed();
  const oa::Animation &a = p.file.animation;
  if (elapsed >= a.duration_ms) {
    // The sound's last buffers play out; the next open stops them.
    ended_ = true;
    return true;
  }
  uint64_t next = p.next_frame < a.frames.size() ? a.frames[p.next_frame].start_ms : a.duration_ms;
  next_due_ = p.start_ms + std::min(next, elapsed + kFeedMs);
  return false;
}

}  // namespace player
