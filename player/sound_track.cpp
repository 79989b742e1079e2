#include "player/sound_track.h"

#include <algorithm>

namespace player {

SoundTrack::SoundTrack(const oa::Header &header, std::span<const oa::Frame> frames, FileReader &file, int level)
    : frames_(frames), file_(file), left_(header.sound_bytes) {
  const oa::Sound &format = header.sound;
  if (format.rate == 0 || left_ == 0 || level <= 0) return;
  PCMWAVEFORMAT wave{};
  wave.wf.wFormatTag = WAVE_FORMAT_PCM;
  wave.wf.nChannels = format.channels;
  wave.wf.nSamplesPerSec = format.rate;
  wave.wf.nBlockAlign = static_cast<WORD>(format.frame_bytes());
  wave.wf.nAvgBytesPerSec = format.rate * wave.wf.nBlockAlign;
  wave.wBitsPerSample = format.bits;
  if (waveOutOpen(&device_, WAVE_MAPPER, &wave.wf, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    device_ = 0;
    return;
  }
  const DWORD gain = static_cast<DWORD>(std::min(level, 128)) * 0xFFFF / 128;
  waveOutSetVolume(WAVE_MAPPER, gain | (gain << 16));
  chunk_ = std::max<size_t>(1, format.rate * kBufferMs / 1000) * wave.wf.nBlockAlign;
  for (WAVEHDR &h : headers_) h.dwFlags = WHDR_DONE;
  feed();
}

SoundTrack::~SoundTrack() {
  if (!device_) return;
  waveOutReset(device_);
  for (WAVEHDR &h : headers_)
    if (h.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device_, &h, sizeof h);
  waveOutClose(device_);
}

bool SoundTrack::read_next(size_t n, uint8_t *out) {
  while (n > 0) {
    while (frame_ < frames_.size() && within_ >= frames_[frame_].sound_bytes) {
      ++frame_;
      within_ = 0;
    }
    if (frame_ == frames_.size()) return false;
    const oa::Frame &f = frames_[frame_];
    const size_t part = std::min<size_t>(n, f.sound_bytes - within_);
    if (!file_.read(f.sound_offset + within_, part, out)) return false;
    out += part;
    n -= part;
    within_ += part;
  }
  return true;
}

void SoundTrack::feed() {
  if (!device_) return;
  for (size_t i = 0; i < headers_.size(); ++i) {
    WAVEHDR &h = headers_[i];
    if (left_ == 0) return;
    if (!(h.dwFlags & WHDR_DONE)) continue;
    if (h.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device_, &h, sizeof h);
    const size_t n = std::min(chunk_, left_);
    std::vector<uint8_t> &buffer = buffers_[i];
    buffer.resize(chunk_);
    if (!read_next(n, buffer.data())) {
      left_ = 0;
      return;
    }
    h = WAVEHDR{};
    h.lpData = reinterpret_cast<LPSTR>(buffer.data());
    h.dwBufferLength = static_cast<DWORD>(n);
    waveOutPrepareHeader(device_, &h, sizeof h);
    waveOutWrite(device_, &h, sizeof h);
    left_ -= n;
  }
}

void SoundTrack::pause() {
  if (device_) waveOutPause(device_);
}

void SoundTrack::resume() {
  if (device_) waveOutRestart(device_);
}

}  // namespace player
