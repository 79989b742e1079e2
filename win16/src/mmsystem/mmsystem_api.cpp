// The multimedia system's functions: its clock and the wave output device.
#include <cstring>

#include "mmsystem/timer_events.h"
#include "mmsystem/wave_out.h"
#include "system.h"

using win16::System;

namespace {
win16::WaveOut &wave_out() { return System::get().wave_out(); }
bool is_device(UINT id) { return id == 0 || id == WAVE_MAPPER; }
}  // namespace

DWORD WINAPI timeGetTime(void) { return static_cast<DWORD>(System::get().backend().clock().now_ms()); }

MMRESULT WINAPI timeGetDevCaps(TIMECAPS *lpTimeCaps, UINT uSize) {
  if (!lpTimeCaps || uSize < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  lpTimeCaps->wPeriodMin = win16::TimerEvents::kMinDelay;
  lpTimeCaps->wPeriodMax = win16::TimerEvents::kMaxDelay;
  return TIMERR_NOERROR;
}

UINT WINAPI timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpFunction, uintptr_t dwUser, UINT uFlags) {
  win16::TimerEvents *events = System::get().timer_events();
  return events ? events->set(uDelay, uResolution, lpFunction, dwUser, uFlags) : 0;
}

MMRESULT WINAPI timeKillEvent(UINT uTimerID) {
  win16::TimerEvents *events = System::get().timer_events();
  return events && events->kill(uTimerID) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

UINT WINAPI waveOutGetNumDevs(void) { return 1; }

MMRESULT WINAPI waveOutGetDevCaps(UINT uDeviceID, WAVEOUTCAPS *lpCaps, UINT uSize) {
  if (!is_device(uDeviceID)) return MMSYSERR_BADDEVICEID;
  if (!lpCaps) return MMSYSERR_INVALPARAM;
  WAVEOUTCAPS caps{};
  caps.wMid = 1;
  caps.wPid = 1;
  caps.vDriverVersion = 0x0100;
  std::strncpy(caps.szPname, "Wave Output", MAXPNAMELEN - 1);
  caps.dwFormats = 0x0FFF;  // every WAVE_FORMAT_ rate, depth and channel count to 44 kHz
  caps.wChannels = 2;
  caps.dwSupport = WAVECAPS_VOLUME | WAVECAPS_LRVOLUME;
  std::memcpy(lpCaps, &caps, std::min<size_t>(uSize, sizeof caps));
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutOpen(HWAVEOUT *lphWaveOut, UINT uDeviceID, const WAVEFORMAT *lpFormat, uintptr_t dwCallback,
                            uintptr_t dwInstance, DWORD dwFlags) {
  return wave_out().open(lphWaveOut, uDeviceID, lpFormat, dwCallback, dwInstance, dwFlags);
}

MMRESULT WINAPI waveOutClose(HWAVEOUT hWaveOut) { return wave_out().close(hWaveOut); }

MMRESULT WINAPI waveOutPrepareHeader(HWAVEOUT hWaveOut, WAVEHDR *lpWaveOutHdr, UINT uSize) {
  return wave_out().prepare(hWaveOut, lpWaveOutHdr, uSize);
}

MMRESULT WINAPI waveOutUnprepareHeader(HWAVEOUT hWaveOut, WAVEHDR *lpWaveOutHdr, UINT uSize) {
  return wave_out().unprepare(hWaveOut, lpWaveOutHdr, uSize);
}

MMRESULT WINAPI waveOutWrite(HWAVEOUT hWaveOut, WAVEHDR *lpWaveOutHdr, UINT uSize) {
  return wave_out().write(hWaveOut, lpWaveOutHdr, uSize);
}

MMRESULT WINAPI waveOutPause(HWAVEOUT hWaveOut) { return wave_out().pause(hWaveOut); }
MMRESULT WINAPI waveOutRestart(HWAVEOUT hWaveOut) { return wave_out().restart(hWaveOut); }
MMRESULT WINAPI waveOutReset(HWAVEOUT hWaveOut) { return wave_out().reset(hWaveOut); }

MMRESULT WINAPI waveOutSetVolume(UINT uDeviceID, DWORD dwVolume) {
  if (!is_device(uDeviceID)) return MMSYSERR_BADDEVICEID;
  wave_out().set_volume(dwVolume);
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutGetVolume(UINT uDeviceID, DWORD *lpdwVolume) {
  if (!is_device(uDeviceID)) return MMSYSERR_BADDEVICEID;
  if (!lpdwVolume) return MMSYSERR_INVALPARAM;
  *lpdwVolume = wave_out().volume();
  return MMSYSERR_NOERROR;
}
