#include "system.h"

#include <cstdio>
#include <cstdlib>

#include "common/trace.h"
#include "dos/machine.h"
#include "gdi/gdi.h"
#include "help/help.h"
#include "kernel/global_memory.h"
#include "kernel/modules.h"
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
}  // namespace

System::System(std::unique_ptr<backend::Backend> backend, SystemConfig config)
    : backend_(std::move(backend)), config_(std::move(config)) {
  instance = this;
  trace_ = std::make_unique<Trace>(config_.trace_path, [this] { return backend_->now_ms(); });
  machine_ = std::make_unique<Machine>(*this);
  backend_->set_screen_size(machine_->display_size());
  profiles_ = std::make_unique<Profiles>(*this);
  memory_ = std::make_unique<GlobalMemory>();
  modules_ = std::make_unique<Modules>(*this);
  gdi_ = std::make_unique<Gdi>(*this);
  resources_ = std::make_unique<Resources>();
  queue_ = std::make_unique<MessageQueue>(*this);
  windows_ = std::make_unique<WindowManager>(*this);
  wave_out_ = std::make_unique<WaveOut>(*this);
  help_ = std::make_unique<Help>(*this);
  // The built-in classes go in once every part exists, since registering
  // them goes through the API.
  windows_->register_builtin_classes();
  program_instance_ = modules_->register_program(config_.program_path);
  resources_->attach(program_instance_, config_.program_resources);
}

System::~System() {
  // Windows go first: their destruction still sends messages.
  windows_->destroy_all();
  trace_->write("exit", {{"code", exit_code_}});
  help_.reset();
  wave_out_.reset();
  windows_.reset();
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

void System::terminate(int exit_code) {
  exit_code_ = exit_code;
  trace_->flush();
  std::fflush(nullptr);
  // exit() runs the program's static destructors, as the end of a task does.
  std::exit(exit_code);
}

}  // namespace win16
