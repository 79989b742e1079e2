#include "player/sound_track.h"

#include <algorithm>

namespace player {

SoundTrack::SoundTrack(const oa::Sound &format, std::span<const uint8_t> pcm, int level) : pcm_(pcm) {
  if (format.rate == 0 || pcm.empty() || level <= 0) return;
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

void SoundTrack::feed() {
  if (!device_) return;
  for (WAVEHDR &h : headers_) {
    if (next_ >= pcm_.size()) return;
    if (!(h.dwFlags & WHDR_DONE)) continue;
    if (h.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device_, &h, sizeof h);
    const size_t n = std::min(chunk_, pcm_.size() - next_);
    h = WAVEHDR{};
    // The wave output only reads the buffer; its interface is not const.
    h.lpData = const_cast<LPSTR>(reinterpret_cast<const char *>(pcm_.data() + next_));
    h.dwBufferLength = static_cast<DWORD>(n);
    waveOutPrepareHeader(device_, &h, sizeof h);
    waveOutWrite(device_, &h, sizeof h);
    next_ += n;
  }
}

void SoundTrack::pause() {
  if (device_) waveOutPause(device_);
}

void SoundTrack::resume() {
  if (device_) waveOutRestart(device_);
}

}  // namespace player
