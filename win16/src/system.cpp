#include "system.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "common/trace.h"
#include "dos/machine.h"
#include "gdi/gdi.h"
#include "help/help.h"
#include "kernel/global_memory.h"
#include "kernel/modules.h"
#include "menu/menus.h"
#include "mmsystem/timer_events.h"
#include "mmsystem/wave_out.h"
#include "profile/profiles.h"
#include "resource/resources.h"
#include "window/message_queue.h"
#include "window/window_manager.h"

namespace win16 {

namespace {
// Destroyed after the program's own static objects, so that their
// destructors can still call the layer (a library freed at exit).
std::unique_ptr<System> running;
// The system under construction or running; set before the subsystems are
// made, since they call the API while they start.
System *instance = nullptr;

// The signals that ask a process to end, which it may catch.
constexpr int kEndSignals[] = {SIGHUP, SIGINT, SIGTERM};
volatile std::sig_atomic_t end_signal = 0;
// Written to by the handler, so that a wait blocked in the back-end ends:
// the watcher thread reads it and wakes the back-end.
int signal_pipe[2] = {-1, -1};

void note_end_signal(int signal) {
  end_signal = signal;
  if (signal_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(signal_pipe[1], &byte, 1);
  }
}

// Every way out through exit(), a return from main included, comes by
// here before the static objects go, the system among them: the code is
// the one the process ends with, whoever called exit.
void note_exit_code(int code, void *) {
  if (instance) instance->set_exit_code(code);
}

void hook_process_end() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  on_exit(note_exit_code, nullptr);
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) signal_pipe[0] = signal_pipe[1] = -1;
  for (int signal : kEndSignals) {
    struct sigaction now {};
    // A signal the process was started to ignore stays ignored.
    if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction caught {};
    caught.sa_handler = note_end_signal;
    sigemptyset(&caught.sa_mask);
    // A second one ends the process at once, whatever it is doing.
    caught.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(signal, &caught, nullptr);
  }
}
}  // namespace

System::System(std::unique_ptr<backend::Backend> backend, SystemConfig config)
    : backend_(std::move(backend)), config_(std::move(config)) {
  instance = this;
  hook_process_end();
  trace_ = std::make_unique<Trace>(
      config_.trace_path, [this] { return backend_->clock().now_ms(); }, config_.trace_append);
  try {
    machine_ = std::make_unique<Machine>(*this);
  } catch (...) {
    instance = nullptr;
    throw;
  }
  backend_->display().set_displays(machine_->displays());
  start_signal_watch();
  profiles_ = std::make_unique<Profiles>(*this);
  for (auto &read : config_.read_already) profiles_->prime(read.dos_path, read.host_path, std::move(read.contents));
  config_.read_already.clear();
  memory_ = std::make_unique<GlobalMemory>();
  modules_ = std::make_unique<Modules>(*this);
  gdi_ = std::make_unique<Gdi>(*this);
  resources_ = std::make_unique<Resources>();
  queue_ = std::make_unique<MessageQueue>(*this);
  menus_ = std::make_unique<Menus>();
  windows_ = std::make_unique<WindowManager>(*this);
  wave_out_ = std::make_unique<WaveOut>(*this);
  timer_events_ = std::make_unique<TimerEvents>(*this);
  help_ = std::make_unique<Help>(*this);
  // The built-in classes go in once every part exists, since registering
  // them goes through the API.
  windows_->register_builtin_classes();
  program_instance_ = modules_->register_program(config_.program_path);
  resources_->attach(program_instance_, config_.program_resources);
}

void System::start_signal_watch() {
  // Only a back-end that sleeps needs waking; with none, a process that
  // forks (as tests do) has no thread to lose in the child.
  if (signal_pipe[0] < 0 || !backend_->clock().sleeps()) return;
  signal_watch_ = std::jthread([this](std::stop_token stop) {
    // A byte in the pipe is a signal, or the system ending.
    while (!stop.stop_requested()) {
      pollfd fd{signal_pipe[0], POLLIN, 0};
      if (poll(&fd, 1, -1) <= 0) continue;
      char bytes[16];
      while (read(signal_pipe[0], bytes, sizeof bytes) > 0) {
      }
      if (!stop.stop_requested()) backend_->clock().wake();
    }
  });
}

System::~System() {
  if (signal_watch_.joinable()) {
    signal_watch_.request_stop();
    const char byte = 0;
    [[maybe_unused]] ssize_t written = write(signal_pipe[1], &byte, 1);
    signal_watch_.join();
  }
  // Whether the program ends locked is decided by the windows it leaves,
  // before they go.
  windows_->program_ending();
  // Windows go first: their destruction still sends messages.
  windows_->destroy_all();
  // The settings the program wrote reach the disk before the trace says it ended.
  profiles_->flush_all();
  trace_->write("exit", {{"code", exit_code_}});
  help_.reset();
  timer_events_.reset();
  wave_out_.reset();
  windows_.reset();
  menus_.reset();
  queue_.reset();
  resources_.reset();
  gdi_.reset();
  modules_.reset();
  memory_.reset();
  profiles_.reset();
  machine_.reset();
  trace_.reset();
  if (instance == this) instance = nullptr;
}

HINSTANCE System::previous_instance() const { return modules_->previous_instance(); }

System &System::boot(std::unique_ptr<backend::Backend> backend, SystemConfig config) {
  running.reset();
  running = std::make_unique<System>(std::move(backend), std::move(config));
  return *running;
}

void System::shutdown() { running.reset(); }

System *System::current() { return instance; }

System &System::get() {
  if (!instance) {
    std::fputs("win16: the layer was called before the system started\n", stderr);
    std::abort();
  }
  return *instance;
}

void System::end_if_signalled() {
  int signal = end_signal;
  if (!signal) return;
  // What the program wrote is kept; then the signal ends the process as it
  // would have, without the rest of an orderly exit.
  profiles_->flush_all();
  trace_->write("exit", {{"signal", signal}});
  trace_->flush();
  std::fflush(nullptr);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void System::terminate(int exit_code) {
  exit_code_ = exit_code;
  trace_->flush();
  std::fflush(nullptr);
  // exit() runs the program's static destructors, as the end of a task does.
  std::exit(exit_code);
}

}  // namespace win16
