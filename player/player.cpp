#include "player/player.h"

#include <algorithm>

#include "win16.h"

namespace player {

namespace {
// How often the sound is fed while a long frame shows.
constexpr uint64_t kFeedMs = 100;
// How late the timer event may run when the host waits for messages.
constexpr UINT kEventResolutionMs = kFeedMs;
// A frame's sound up to this long is read with its picture rather than
// passed over.
constexpr size_t kJoinBytes = 64 * 1024;
}  // namespace

Player::~Player() {
  // The layer must not call back into a library that has been unloaded.
  forget_event();
}

void Player::forget_event() {
  if (event_) timeKillEvent(event_);
  event_ = 0;
}

void CALLBACK Player::on_due(UINT id, UINT, uintptr_t user, uintptr_t, uintptr_t) {
  Player &self = *reinterpret_cast<Player *>(user);
  if (id != self.event_) return;
  self.event_ = 0;
  self.due_ = true;
}

void Player::wake_at_next_due() {
  forget_event();
  // From the time now, not the time yield looked at before it decoded: an
  // event counted from then would run late by as long as decoding took.
  const uint64_t now = timeGetTime();
  if (now >= next_due_) {
    due_ = true;
    return;
  }
  const UINT delay = static_cast<UINT>(std::min<uint64_t>(next_due_ - now, kFeedMs));
  // The event need only have run by the next yield, which comes after one
  // of the host's message calls, and it runs at the first from its time:
  // a coarse resolution keeps a host's wait from ending for it alone, when
  // the host's own timer will end it soon anyway.
  event_ = timeSetEvent(delay, kEventResolutionMs, on_due, reinterpret_cast<uintptr_t>(this), TIME_ONESHOT);
  // Without an event (the system's are all taken) each yield looks at the
  // clock: slower, but on time.
  due_ = event_ == 0;
}

void Player::open(const char *dos_path) {
  close();
  next_due_ = 0;
  due_ = true;
  std::unique_ptr<FileReader> reader = load_animation(dos_path, file_);
  if (!reader) return;
  playing_ = std::make_unique<Playing>(*file_, std::move(reader), std::move(spare_pixels_));
  // The first frame is ready before play, so that play shows it at once.
  if (!advance(0)) {
    close();
    return;
  }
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
    p.sound = std::make_unique<SoundTrack>(p.file.animation.header, p.file.animation.frames, *p.reader, level_);
    p.picture.show();
  }
  forget_event();
  next_due_ = 0;
  due_ = true;
}

void Player::pause() {
  if (!playing_ || !playing_->started || playing_->paused) return;
  playing_->paused = true;
  playing_->paused_at = timeGetTime();
  forget_event();
  due_ = false;
  if (playing_->sound) playing_->sound->pause();
}

void Player::stop() {
  if (playing_) playing_->sound.reset();
  forget_event();
  ended_ = true;
}

void Player::close() {
  forget_event();
  if (playing_) {
    playing_->sound.reset();
    playing_->picture.clear();
    spare_pixels_ = std::move(playing_->picture.pixels());
  }
  playing_.reset();
  ended_ = true;
}

bool Player::read_frame(Playing &p, const oa::Frame &f, const uint8_t *&triples, std::span<const uint8_t> &picture) {
  // From the start of its record, where the frame before ended, so that a
  // file read frame after frame needs no seek; a long sound is read past
  // and the palette read apart.
  const bool apart = f.sound_bytes > kJoinBytes;
  const size_t from = apart ? f.picture_offset : f.offset;
  const size_t bytes = f.picture_offset + f.picture_bytes - from;
  const size_t palette_bytes = apart ? size_t{f.palette_count} * 3 : 0;
  if (frame_bytes_.size() < bytes + palette_bytes) frame_bytes_.resize(bytes + palette_bytes);
  uint8_t *buffer = frame_bytes_.data();
  if (!p.reader->read(from, bytes, buffer)) return false;
  if (palette_bytes && !p.reader->read(f.palette_offset, palette_bytes, buffer + bytes)) return false;
  triples = !f.palette_count ? nullptr : apart ? buffer + bytes : buffer + (f.palette_offset - from);
  picture = {buffer + (f.picture_offset - from), f.picture_bytes};
  return true;
}

bool Player::advance(uint64_t elapsed) {
  Playing &p = *playing_;
  const std::vector<oa::Frame> &frames = p.file.animation.frames;
  // Every frame that is due is decoded (deltas build on each other); only
  // the picture they leave is drawn.
  while (p.next_frame < frames.size() && frames[p.next_frame].start_ms <= elapsed) {
    const oa::Frame &f = frames[p.next_frame++];
    const uint8_t *triples;
    std::span<const uint8_t> picture;
    if (!read_frame(p, f, triples, picture)) return false;
    if (f.palette_count) {
      oa::apply_palette(triples, f, p.palette);
      p.picture.set_palette(p.palette);
    }
    oa::Rows rows;
    // Checked when the file was opened; bytes changed since then are
    // decoded as safely, and refused where they break the rules.
    if (!oa::apply_picture(picture, f.kind, p.picture.width(), p.picture.pixels(), &rows, p.picture.changed_rows()))
      return false;
    p.picture.changed_columns(rows.left, rows.right);
  }
  return true;
}

bool Player::yield() {
  if (ended_) return true;
  if (!due_) return false;
  const uint64_t now = timeGetTime();
  if (now < next_due_) return false;
  Playing &p = *playing_;
  if (!p.started || p.paused) {
    // Play looks again.
    due_ = false;
    return false;
  }
  const uint64_t elapsed = now - p.start_ms;
  if (!advance(elapsed)) {
    // The file changed under it: what was decoded of the frame is not shown.
    p.sound.reset();
    ended_ = true;
    return true;
  }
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
  wake_at_next_due();
  return false;
}

}  // namespace player
