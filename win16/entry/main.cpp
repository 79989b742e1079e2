// The task start-up: makes the system with the back-end that the
// environment asks for (ORVANTA_BACKEND; by default the desktop when there
// is a display, else headless), then calls the program's WinMain with the command
// line as Windows hands it (the arguments joined by single spaces).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backend/table.h"
#include "common/trace.h"
#include "entry/locked_start.h"
#include "system.h"
#include "win16.h"
#include "win16/resource_table.h"

extern "C" const Win16ResourceTable win16_module_resources;

namespace {

std::string env(const char *name) {
  const char *v = std::getenv(name);
  return v ? v : "";
}

// The program's own file, links followed: a program started through a
// link (bin/orvanta into the installation's library folder) keeps its
// libraries beside the file itself, and a bare name found on PATH names no
// folder at all.
// The guardian the back-end's screen lock runs beside the program; none
// where it has no lock.
std::string_view lock_guardian(win16::backend::Backend &backend) {
  const win16::backend::ScreenLockDriver *lock = backend.screen_lock();
  return lock ? lock->lock_guardian() : std::string_view();
}
std::string lock_guardian_option(win16::backend::Backend &backend) {
  const win16::backend::ScreenLockDriver *lock = backend.screen_lock();
  return lock ? std::string(lock->lock_guardian_option()) : std::string();
}

std::string program_file(const char *argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && self.is_absolute()) return self.string();
  return argv0 ? argv0 : "";
}

// A run that cannot start (no display to show it on, say) ends before it
// shows anything, with one line on standard error and in the trace, so
// that whoever started it (the daemon logs the line) knows why.
int refuse_start(const std::string &why, bool guarded) {
  std::fprintf(stderr, "%s\n", why.c_str());
  win16::Trace(
      env("ORVANTA_TRACE"), [] { return 0ull; }, guarded)
      .write("start refused", {{"error", why}});
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }

  const std::string program_path = program_file(argc > 0 ? argv[0] : nullptr);
  // Before the back-end is made, which takes the guardian's socket from the
  // environment: a variable that is not the guardian's is gone by then.
  const bool guarded = win16::entry::take_guardian_channel(program_path);

  win16::backend::Options options;
  options.script_path = env("ORVANTA_SCRIPT");
  options.start_time = env("ORVANTA_CLOCK_START");
  std::string name = env("ORVANTA_BACKEND");
  // A scripted user belongs to the headless back-end.
  if (name.empty() && !options.script_path.empty()) name = "headless";
  auto backend = win16::backend::create(name, options);
  if (!backend) return refuse_start(backend.error(), guarded);

  auto lock = win16::entry::run_locks(command_line, program_path, env("ORVANTA_PREFIX"));
  if (!lock) {
    // A saver that might have to lock and cannot tell ends before it
    // covers the screen, rather than run as one that a key ends.
    std::fprintf(stderr, "%s\n", lock.error().c_str());
    win16::Trace(
        env("ORVANTA_TRACE"), [] { return 0ull; }, guarded)
        .write("lock unknown", {{"error", lock.error()}});
    return 2;
  }
  const bool locks = lock->passworded;
  std::string guardian_note;
  if (locks && !guarded) {
    // The guardian runs this program again as its child and keeps the
    // screen locked should it die or hang; without one the saver locks on
    // its own, and a crash then unlocks.
    const std::string guardian = win16::entry::guardian_beside(program_path, lock_guardian(*backend.value()));
    if (!guardian.empty()) {
      const std::string option = lock_guardian_option(*backend.value());
      backend.value().reset();
      guardian_note = win16::entry::exec_guardian(guardian, option, program_path, argc, argv);
      backend = win16::backend::create(name, options);
      if (!backend) return refuse_start(backend.error(), guarded);
    } else if (!lock_guardian(*backend.value()).empty()) {
      guardian_note = std::string(lock_guardian(*backend.value())) + " is not beside the program";
    }
  }

  win16::SystemConfig config;
  config.trace_path = env("ORVANTA_TRACE");
  // Each saver the guardian starts adds to the trace of the one before.
  config.trace_append = guarded;
  config.program_path = program_path;
  config.lock_screen = locks;
  // The program's own reads of control.ini start from the bytes that made
  // this run lock, and keep them should the file not open again.
  if (!lock->control_ini.empty())
    config.read_already.push_back({"C:\\WINDOWS\\CONTROL.INI", lock->control_ini, std::move(lock->contents)});
  config.program_resources = &win16_module_resources;
  win16::System *booted = nullptr;
  try {
    booted = &win16::System::boot(std::move(backend.value()), std::move(config));
  } catch (const win16::StartRefused &refused) {
    std::fprintf(stderr, "%s\n", refused.what());
    return 2;
  }
  win16::System &system = *booted;
  if (!guardian_note.empty()) system.trace().write("lock guardian", {{"error", guardian_note}});

  int result = WinMain(system.program_instance(), system.previous_instance(), command_line.data(), SW_SHOWNORMAL);
  system.set_exit_code(result);
  // The system itself lives on until the program's static objects are gone.
  return result;
}
