// The multimedia system: its clock, timer events and wave output, as
// Windows 3.1's MMSYSTEM had them. One wave output device, number 0.
#pragma once

#include "types.h"

typedef UINT MMRESULT;
typedef HANDLE HWAVEOUT;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NOTENABLED 3
#define MMSYSERR_ALLOCATED 4
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11
#define WAVERR_BADFORMAT 32
#define WAVERR_STILLPLAYING 33
#define WAVERR_UNPREPARED 34
#define WAVERR_SYNC 35

#define WAVE_MAPPER ((UINT)-1)
#define WAVE_FORMAT_QUERY 0x0001
#define WAVE_ALLOWSYNC 0x0002

#define CALLBACK_TYPEMASK 0x00070000L
#define CALLBACK_NULL 0x00000000L
#define CALLBACK_WINDOW 0x00010000L
#define CALLBACK_TASK 0x00020000L
#define CALLBACK_FUNCTION 0x00030000L

#define MM_WOM_OPEN 0x3BB
#define MM_WOM_CLOSE 0x3BC
#define MM_WOM_DONE 0x3BD
#define WOM_OPEN MM_WOM_OPEN
#define WOM_CLOSE MM_WOM_CLOSE
#define WOM_DONE MM_WOM_DONE

#define WHDR_DONE 0x00000001
#define WHDR_PREPARED 0x00000002
#define WHDR_BEGINLOOP 0x00000004
#define WHDR_ENDLOOP 0x00000008
#define WHDR_INQUEUE 0x00000010

#define WAVE_FORMAT_PCM 1
#define WAVECAPS_VOLUME 0x0004
#define WAVECAPS_LRVOLUME 0x0008
#define MAXPNAMELEN 32

#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97
#define TIME_ONESHOT 0
#define TIME_PERIODIC 1

typedef struct timecaps_tag {
  UINT wPeriodMin;
  UINT wPeriodMax;
} TIMECAPS;

// A timer event's callback: its id, then 0 and dwUser as set, then two 0s.
typedef void(CALLBACK *LPTIMECALLBACK)(UINT uTimerID, UINT uMsg, uintptr_t dwUser, uintptr_t dw1, uintptr_t dw2);

// dwUser, and the callback and instance values below, are wide enough for
// a pointer on this machine, as lParam is.
typedef struct wavehdr_tag {
  LPSTR lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  uintptr_t dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  struct wavehdr_tag *lpNext;
  DWORD reserved;
} WAVEHDR, *LPWAVEHDR;

typedef struct waveformat_tag {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
} WAVEFORMAT;

typedef struct pcmwaveformat_tag {
  WAVEFORMAT wf;
  WORD wBitsPerSample;
} PCMWAVEFORMAT;

typedef struct waveoutcaps_tag {
  UINT wMid;
  UINT wPid;
  WORD vDriverVersion;
  char szPname[MAXPNAMELEN];
  DWORD dwFormats;
  UINT wChannels;
  DWORD dwSupport;
} WAVEOUTCAPS;

// Called for WOM_OPEN, WOM_DONE (dwParam1 the finished header) and WOM_CLOSE.
typedef void(CALLBACK *LPWAVECALLBACK)(HWAVEOUT hwo, UINT uMsg, uintptr_t dwInstance, uintptr_t dwParam1,
                                       uintptr_t dwParam2);

WIN16_BEGIN_DECLS

// Milliseconds since the system started, by the same clock as GetTickCount.
DWORD WINAPI timeGetTime(void);

// The delays a timer event takes: 1 to 65535 ms.
MMRESULT WINAPI timeGetDevCaps(TIMECAPS *lpTimeCaps, UINT uSize);
// Calls lpFunction once (TIME_ONESHOT) or every uDelay ms (TIME_PERIODIC)
// from uDelay ms on; returns the event's id, or 0 when the delay is out of
// range, the flags are unknown, there is no function or all 16 events are
// taken. Where Windows called it at interrupt time, whatever the program
// was doing, this system has one thread: the callback runs from the
// message functions (PeekMessage, GetMessage, WaitMessage and the modal
// loops), at the first of their calls at or after its time. A wait for
// messages ends to run it uResolution ms after its time at the latest, and
// whatever ends the wait sooner (a message, a window's timer) runs it too:
// a coarse resolution spares the program wake-ups of the event's own. A
// periodic event that is late runs once and keeps to its beat, without the
// calls it missed.
UINT WINAPI timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpFunction, uintptr_t dwUser, UINT uFlags);
// TIMERR_NOCANDO for an id that is no event's (a one-shot event is gone
// once it has run); the event does not run again, even when its time is
// past.
MMRESULT WINAPI timeKillEvent(UINT uTimerID);

UINT WINAPI waveOutGetNumDevs(void);
MMRESULT WINAPI waveOutGetDevCaps(UINT uDeviceID, WAVEOUTCAPS *lpCaps, UINT uSize);
// The format must be PCMWAVEFORMAT with WAVE_FORMAT_PCM: 8-bit unsigned or
// 16-bit signed samples, one or two channels, 8000 to 48000 a second. Done
// notifications go to a window (CALLBACK_WINDOW), a function
// (CALLBACK_FUNCTION) or nowhere; CALLBACK_TASK is refused.
MMRESULT WINAPI waveOutOpen(HWAVEOUT *lphWaveOut, UINT uDeviceID, const WAVEFORMAT *lpFormat, uintptr_t dwCallback,
                            uintptr_t dwInstance, DWORD dwFlags);
MMRESULT WINAPI waveOutClose(HWAVEOUT hWaveOut);
MMRESULT WINAPI waveOutPrepareHeader(HWAVEOUT hWaveOut, WAVEHDR *lpWaveOutHdr, UINT uSize);
MMRESULT WINAPI waveOutUnprepareHeader(HWAVEOUT hWaveOut, WAVEHDR *lpWaveOutHdr, UINT uSize);
// Queues a prepared buffer; it plays after those queued before it, and is
// marked WHDR_DONE, with WOM_DONE sent, when the clock passes its end.
MMRESULT WINAPI waveOutWrite(HWAVEOUT hWaveOut, WAVEHDR *lpWaveOutHdr, UINT uSize);
MMRESULT WINAPI waveOutPause(HWAVEOUT hWaveOut);
MMRESULT WINAPI waveOutRestart(HWAVEOUT hWaveOut);
// Stops at once; every queued buffer is marked done and returned.
MMRESULT WINAPI waveOutReset(HWAVEOUT hWaveOut);
// Low word the left channel, high word the right; 0xFFFF is full.
MMRESULT WINAPI waveOutSetVolume(UINT uDeviceID, DWORD dwVolume);
MMRESULT WINAPI waveOutGetVolume(UINT uDeviceID, DWORD *lpdwVolume);

WIN16_END_DECLS
