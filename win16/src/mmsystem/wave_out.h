// The one wave output device: buffers queue in the order written, each
// ends at the clock time its length gives, counted from when the one
// before it ended (or from its own write, when nothing played). The PCM
// goes to the back-end as it is written, at the volume then set.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "backend/backend.h"
#include "win16/mmsystem.h"
#include "window/message_queue.h"

namespace win16 {

class System;

class WaveOut final : public ClockClient {
 public:
  explicit WaveOut(System &system);
  ~WaveOut() override;
  WaveOut(const WaveOut &) = delete;
  WaveOut &operator=(const WaveOut &) = delete;

  MMRESULT open(HWAVEOUT *handle, UINT device, const WAVEFORMAT *format, uintptr_t callback, uintptr_t instance,
                DWORD flags);
  MMRESULT close(HWAVEOUT handle);
  MMRESULT prepare(HWAVEOUT handle, WAVEHDR *header, UINT size);
  MMRESULT unprepare(HWAVEOUT handle, WAVEHDR *header, UINT size);
  MMRESULT write(HWAVEOUT handle, WAVEHDR *header, UINT size);
  MMRESULT pause(HWAVEOUT handle);
  MMRESULT restart(HWAVEOUT handle);
  MMRESULT reset(HWAVEOUT handle);
  void set_volume(DWORD volume) { volume_ = volume; }
  DWORD volume() const { return volume_; }

  std::optional<uint64_t> next_due() const override;
  void run_due(uint64_t now) override;

 private:
  struct Queued {
    WAVEHDR *header;
    uint64_t end_frame;  // in sample frames from the stream's start
  };
  struct Device {
    HWAVEOUT handle = 0;
    backend::SoundFormat format;
    int frame_bytes = 0;
    DWORD callback_type = CALLBACK_NULL;
    uintptr_t callback = 0;
    uintptr_t instance = 0;
    std::deque<Queued> queue;
    // The stream: clock time of frame 0, and the frames queued since. A
    // pause moves the start on by its length.
    uint64_t start_ms = 0;
    uint64_t frames = 0;
    bool paused = false;
    uint64_t paused_at = 0;
  };

  Device *device(HWAVEOUT handle);
  uint64_t frame_time(const Device &d, uint64_t frame) const;
  void notify(Device &d, UINT message, WAVEHDR *header);
  void finish(Device &d, WAVEHDR *header);
  std::vector<uint8_t> at_volume(const Device &d, const WAVEHDR &header) const;

  System &system_;
  std::optional<Device> device_;
  HWAVEOUT next_handle_ = 0x5A01;
  DWORD volume_ = 0xFFFFFFFF;
};

}  // namespace win16
