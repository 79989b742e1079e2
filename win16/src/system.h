// The one system object: all of the layer's state, made at start-up with
// the back-end handed in. The API's free functions reach it through
// System::get(); nothing else in the layer is global.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "common/startup_export.h"
#include "common/trace.h"
#include "profile/host_files.h"
#include "win16/types.h"

struct Win16ResourceTable;

namespace win16 {

class WindowManager;
class MessageQueue;
class Gdi;
class Resources;
class Machine;
class Modules;
class GlobalMemory;
class Profiles;
class Help;
class WaveOut;
class TimerEvents;
class Menus;

// Thrown while the system is made when it must not start; what() is the
// one line that tells the user why.
struct WIN16_STARTUP_EXPORT StartRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SystemConfig {
  std::string trace_path;     // empty: no trace
  bool trace_append = false;  // after what the trace file holds
  std::string program_path;   // host path of the running program
  const Win16ResourceTable *program_resources = nullptr;
  std::string prefix;  // empty: from ORVANTA_PREFIX or the default
  // A screen saver that asks for a password: while a window of it covers
  // the screen, the screen is locked.
  bool lock_screen = false;
  // Settings files the task start-up read before the system was made: the
  // profile functions start from these bytes (Profiles::prime).
  struct ReadAlready {
    std::string dos_path;
    std::string host_path;
    profile::FileContents contents;
  };
  std::vector<ReadAlready> read_already;
  // What ends a run whose script is used up while the program waits; by
  // default the process exits with the code. Tests throw instead.
  std::function<void(int)> on_run_end;
};

class System {
 public:
  System(std::unique_ptr<backend::Backend> backend, SystemConfig config);
  ~System();
  System(const System &) = delete;
  System &operator=(const System &) = delete;

  // Makes the running system; there is at most one at a time. Throws
  // StartRefused, with none running then.
  WIN16_STARTUP_EXPORT static System &boot(std::unique_ptr<backend::Backend> backend, SystemConfig config);
  static void shutdown();
  static System &get();
  static System *current();

  backend::Backend &backend() { return *backend_; }
  const SystemConfig &config() const { return config_; }
  Trace &trace() { return *trace_; }
  WindowManager &windows() { return *windows_; }
  MessageQueue &queue() { return *queue_; }
  Gdi &gdi() { return *gdi_; }
  Resources &resources() { return *resources_; }
  Machine &machine() { return *machine_; }
  Modules &modules() { return *modules_; }
  GlobalMemory &memory() { return *memory_; }
  Profiles &profiles() { return *profiles_; }
  Help &help() { return *help_; }
  WaveOut &wave_out() { return *wave_out_; }
  // None once the system is ending: a library freed then may still kill
  // its events.
  TimerEvents *timer_events() { return timer_events_.get(); }
  Menus &menus() { return *menus_; }

  HINSTANCE program_instance() const { return program_instance_; }
  WIN16_STARTUP_EXPORT HINSTANCE previous_instance() const;
  void set_exit_code(int code) { exit_code_ = code; }
  int exit_code() const { return exit_code_; }

  // A signal that asks the process to end, once caught, ends it here: the
  // message queue's waits call this.
  void end_if_signalled();

  // Ends the process at once with this code, as the run ends a program
  // that waits for input a script will never give.
  [[noreturn]] void terminate(int exit_code);

 private:
  void start_signal_watch();

  std::unique_ptr<backend::Backend> backend_;
  SystemConfig config_;
  std::unique_ptr<Trace> trace_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Profiles> profiles_;
  std::unique_ptr<GlobalMemory> memory_;
  std::unique_ptr<Modules> modules_;
  std::unique_ptr<Gdi> gdi_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<MessageQueue> queue_;
  // Before the windows: a window's system menu goes with it.
  std::unique_ptr<Menus> menus_;
  std::unique_ptr<WindowManager> windows_;
  std::unique_ptr<Help> help_;
  std::unique_ptr<WaveOut> wave_out_;
  std::unique_ptr<TimerEvents> timer_events_;
  HINSTANCE program_instance_ = 0;
  int exit_code_ = 0;
  // Wakes the back-end when a signal that ends the process comes in.
  std::jthread signal_watch_;
};

}  // namespace win16
