// The daemon: one event loop over the display's connection (X or
// Wayland), the two buses, the change notices of win.ini's folder, the
// saver's pipe and the signals, with a single timeout for the moment the
// idle time may reach the screen-save timeout. Nothing wakes it otherwise.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "daemon_signals.h"
#include "folder_notices.h"
#include "idle_clock.h"
#include "idle_source.h"
#include "idle_schedule.h"
#include "login_watch.h"
#include "options.h"
#include "saver_process.h"
#include "screensaver_service.h"

namespace session::daemon {

class Daemon : public SaverControl, public LockRequests {
 public:
  Daemon(Options options, std::unique_ptr<IdleSource> clock, DaemonSignals signals);
  ~Daemon() override;

  // Runs until SIGTERM or SIGINT; the exit code.
  int run();

  // SaverControl
  bool saver_active() const override { return saver_.running(); }
  uint32_t active_seconds() const override;
  uint32_t idle_seconds() override;
  bool set_active(bool on) override;
  void lock(std::string_view why) override;
  void user_activity() override;
  void inhibitors_changed() override {}
  // LockRequests
  void sleep_coming() override;

 private:
  enum class Why { Idle, Asked, Lock, Sleep };
  void load_settings(bool say);
  void start_saver(Why why, std::string_view detail);
  void evaluate();
  void on_covered();
  void on_saver_end();
  bool read_signals();
  void release_sleep_delay(std::string_view why);
  std::string lock_folder() const;

  Options options_;
  std::unique_ptr<IdleSource> clock_;
  MachineFiles files_;
  ScreenSaveSettings settings_;
  IdleSchedule schedule_;
  SaverProcess saver_;
  bool saver_locked_ = false;
  bool saver_announced_ = false;
  FolderNotices notices_;
  std::unique_ptr<ScreenSaverService> service_;
  std::unique_ptr<LoginWatch> login_;
  DaemonSignals signals_;
  bool stopping_ = false;
  bool told_other_copy_ = false;
  std::optional<uint64_t> idle_wake_ms_;
  // Before sleep: the delay is let go once the saver covers the screen,
  // or at this moment, whichever comes first.
  std::optional<uint64_t> sleep_deadline_ms_;
};

}  // namespace session::daemon
