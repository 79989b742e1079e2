#include "daemon.h"

#include <poll.h>
#include <systemd/sd-daemon.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/dos_folder.h"
#include "base/event_loop.h"
#include "base/instance_lock.h"
#include "log.h"

namespace session::daemon {

namespace {

// The longest the machine's sleep waits for the saver: logind's own limit
// is five seconds by default, after which it sleeps anyway.
constexpr uint64_t kSleepDelayMs = 4'500;
// Waking a little after the idle time reaches the timeout, rather than a
// little before, saves a second wake-up for the rest.
constexpr uint64_t kWakeSlackMs = 5;

std::string seconds_text(uint32_t ms) {
  return std::to_string(ms / 1000) + (ms % 1000 ? "." + std::to_string(ms % 1000 / 100) : "") + " s";
}

}  // namespace

Daemon::Daemon(Options options, std::unique_ptr<IdleSource> clock, DaemonSignals signals)
    : options_(std::move(options)), clock_(std::move(clock)), signals_(std::move(signals)) {
  load_settings(true);

  auto service = ScreenSaverService::open(*this);
  if (!service.ok()) {
    log_line(service.error() + "; starting the saver on idle only");
    return;
  }
  service_ = std::move(service.value());
  auto login = LoginWatch::open(*this);
  if (login.ok())
    login_ = std::move(login.value());
  else
    log_line(login.error() + "; the saver does not start on session locks or before sleep");
}

Daemon::~Daemon() = default;

void Daemon::load_settings(bool say) {
  // Found again after the watches are set, so that a change between the
  // two is not lost; while folders are being made, until the watches are
  // those of what is there.
  files_ = find_machine_files(options_.prefix);
  for (int round = 0; round < 8; ++round) {
    notices_.watch(files_.watches);
    MachineFiles again = find_machine_files(options_.prefix);
    bool same = again.watches.size() == files_.watches.size();
    for (size_t i = 0; same && i < again.watches.size(); ++i)
      same = again.watches[i].folder == files_.watches[i].folder && again.watches[i].name == files_.watches[i].name;
    files_ = std::move(again);
    if (same) break;
  }
  ScreenSaveSettings s = read_screen_save_settings(files_);
  if (say || !(s == settings_)) {
    std::string where = files_.win_ini.empty() ? "no WIN.INI in " + files_.prefix : files_.win_ini;
    if (!s.active)
      log_line("the saver does not start on idle: ScreenSaveActive is off (" + where + ")");
    else if (s.timeout_seconds == 0)
      log_line("the saver does not start on idle: ScreenSaveTimeOut is 0 (" + where + ")");
    else
      log_line("the saver starts after " + std::to_string(s.timeout_seconds) + " s without input (" + where + ")");
  }
  settings_ = s;
  clock_->set_timeout(s.active ? s.timeout_seconds * 1000u : 0);
}

std::string Daemon::lock_folder() const {
  std::string prefix = files_.prefix;
  if (auto real = base::dos::real_path(prefix)) prefix = *real;
  return base::instance_lock_folder(prefix, std::getenv("XDG_RUNTIME_DIR"));
}

void Daemon::start_saver(Why why, std::string_view detail) {
  if (saver_.running()) {
    if (why != Why::Idle)
      log_line(std::string(detail) + "; the saver runs already (pid " + std::to_string(saver_.pid()) + ")");
    return;
  }
  if (base::instance_running(lock_folder(), base::instance_lock_name(options_.saver))) {
    if (why != Why::Idle || !told_other_copy_)
      log_line(std::string(detail) + "; not starting the saver: another copy of it runs on this machine");
    told_other_copy_ = true;
    schedule_.spend();
    return;
  }
  told_other_copy_ = false;
  bool locked = read_passworded(files_, options_.saver);
  if (auto started = saver_.start(options_.saver); !started.ok()) {
    log_line(std::string(detail) + "; " + started.error());
    schedule_.spend();
    return;
  }
  schedule_.observe(monotonic_ms(), clock_->idle_ms());
  schedule_.spend();
  saver_locked_ = locked;
  saver_announced_ = false;
  std::string line =
      std::string(detail) + ": started " + options_.saver + " /s (pid " + std::to_string(saver_.pid()) + ")";
  if (why == Why::Lock || why == Why::Sleep)
    line += locked ? ", locked by its password"
                   : ", which does not lock: the session was asked to lock while no password is set";
  log_line(line);
}

void Daemon::evaluate() {
  idle_wake_ms_.reset();
  IdleConditions c;
  c.active = settings_.active;
  c.timeout_ms = settings_.timeout_seconds * 1000u;
  c.saver_running = saver_.running();
  c.inhibited = service_ && service_->inhibited();
  if (!c.active || c.timeout_ms == 0 || c.saver_running || c.inhibited) return;
  uint64_t now = monotonic_ms();
  uint64_t idle = clock_->idle_ms();
  schedule_.observe(now, idle);
  IdleDecision d = schedule_.decide(c);
  if (d.start) {
    start_saver(Why::Idle, "idle for " + seconds_text(static_cast<uint32_t>(idle)) + " (" +
                               std::to_string(idle - c.timeout_ms) + " ms past the timeout)");
    c.saver_running = saver_.running();
    d = schedule_.decide(c);
  }
  if (d.wait_ms) idle_wake_ms_ = now + *d.wait_ms + kWakeSlackMs;
}

void Daemon::on_covered() {
  log_line("the screen is covered, " + std::to_string(monotonic_ms() - saver_.started_ms()) + " ms after the start");
  saver_announced_ = true;
  if (service_) service_->active_changed(true);
  if (login_ && saver_locked_) login_->set_locked_hint(true);
  release_sleep_delay("the screen is covered");
}

void Daemon::on_saver_end() {
  std::string how;
  if (!saver_.reap(&how)) return;
  log_line("the saver " + how);
  if (service_ && saver_announced_) service_->active_changed(false);
  if (login_ && saver_announced_ && saver_locked_) login_->set_locked_hint(false);
  saver_announced_ = false;
  release_sleep_delay("the saver ended");
}

void Daemon::release_sleep_delay(std::string_view why) {
  if (!sleep_deadline_ms_) return;
  sleep_deadline_ms_.reset();
  if (login_ && login_->holds_delay()) {
    login_->release_delay();
    log_line("let the machine sleep: " + std::string(why));
  }
}

uint32_t Daemon::active_seconds() const {
  return saver_.running() ? static_cast<uint32_t>((monotonic_ms() - saver_.started_ms()) / 1000) : 0;
}

uint32_t Daemon::idle_seconds() { return static_cast<uint32_t>(clock_->idle_ms() / 1000); }

bool Daemon::set_active(bool on) {
  if (on) {
    start_saver(Why::Asked, "SetActive was called on the session bus");
    return saver_.running();
  }
  if (!saver_.running()) return true;
  // Ending a locked saver from outside would unlock the screen.
  if (saver_locked_) return false;
  saver_.stop();
  return true;
}

void Daemon::lock(std::string_view why) { start_saver(Why::Lock, why); }

void Daemon::user_activity() { clock_->reset(); }

void Daemon::sleep_coming() {
  start_saver(Why::Sleep, "the machine is about to sleep");
  if (saver_.running() && !saver_.covered())
    sleep_deadline_ms_ = monotonic_ms() + kSleepDelayMs;
  else if (login_ && login_->holds_delay()) {
    login_->release_delay();
    log_line(std::string("let the machine sleep: ") + (saver_.covered()
                                                           ? "the saver covers the screen already"
                                                           : "there is no saver of the daemon's to wait for"));
  }
}

bool Daemon::read_signals() {
  SignalsTaken taken = signals_.read();
  for (int s : taken.ignored) log_line("signal " + signal_name(s) + " changes nothing; ignored");
  if (taken.reload) load_settings(true);
  if (taken.stop) stopping_ = true;
  return taken.child;
}

int Daemon::run() {
  sd_notify(1, "READY=1");
  while (!stopping_) {
    if (service_ && !service_->process()) {
      log_line("the session bus went away; starting the saver on idle only");
      login_.reset();
      service_.reset();
    }
    if (login_ && !login_->process()) {
      log_line("the system bus went away; the saver no longer starts on session locks or before sleep");
      login_.reset();
    }
    evaluate();

    base::EventLoop round;
    round.wake_at(idle_wake_ms_);
    round.wake_at(sleep_deadline_ms_, [this] {
      if (sleep_deadline_ms_ && monotonic_ms() >= *sleep_deadline_ms_)
        release_sleep_delay("the saver did not say the screen is covered in time");
    });
    round.watch(clock_->fd(), POLLIN, [this] {
      if (!clock_->drain()) stopping_ = true;
    });
    // The buses' messages are processed at the top of the loop.
    if (service_) {
      BusWait w = bus_wait(service_->bus());
      round.watch(w.fd, w.events, {});
      round.wake_at(w.deadline_ms);
    }
    if (login_) {
      BusWait w = bus_wait(login_->bus());
      round.watch(w.fd, w.events, {});
      round.wake_at(w.deadline_ms);
    }
    round.watch(notices_.fd(), POLLIN, [this] {
      if (notices_.read()) load_settings(false);
    });
    round.watch(signals_.fd(), POLLIN, [this] {
      if (read_signals()) on_saver_end();
    });
    round.watch(saver_.covered_fd(), POLLIN, [this] {
      // A saver that ends closes the pipe too, and that is no cover.
      if (saver_.check_covered()) {
        on_saver_end();
        if (saver_.running()) on_covered();
      }
    });
    if (!round.wait()) {
      log_line("poll failed; stopping");
      return 1;
    }
  }
  sd_notify(0, "STOPPING=1");
  log_line("stopping; a running saver is left to its user");
  return 0;
}

}  // namespace session::daemon
