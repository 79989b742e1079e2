// orvanta-daemon: the part of the emulated system that starts the screen
// saver, as Windows did after ScreenSaveTimeOut seconds without input.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/dos_folder.h"
#include "base/instance_lock.h"
#include "base/machine_files.h"
#include "daemon.h"
#include "daemon_signals.h"
#include "log.h"
#include "options.h"
#include "single_instance.h"

namespace {

std::string own_folder() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::filesystem::path(std::string(buf, static_cast<size_t>(n))).parent_path().string();
}

}  // namespace

int main(int argc, char **argv) {
  using namespace session::daemon;
  DaemonSignals signals;
  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  Defaults defaults;
  defaults.own_folder = own_folder();
  if (const char *v = std::getenv("ORVANTA_SAVER")) defaults.saver_variable = v;
  auto options = parse_options(args, defaults);
  if (!options.ok()) {
    std::fprintf(stderr, "orvanta-daemon: %s\n", options.error().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(help_text().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::fputs(version_text().c_str(), stdout);
    return 0;
  }
  // The saver runs on the same machine as the daemon reads.
  if (!options->prefix.empty()) setenv("ORVANTA_PREFIX", options->prefix.c_str(), 1);

  MachineFiles files = find_machine_files(options->prefix);
  std::string prefix = files.prefix;
  if (auto real = base::dos::real_path(prefix)) prefix = *real;
  SingleInstance instance(base::instance_lock_folder(prefix, std::getenv("XDG_RUNTIME_DIR")));
  if (!instance.first()) {
    log_line("another orvanta-daemon runs for " + prefix + " already; this one stops");
    return 0;
  }

  auto clock = open_idle_source();
  if (!clock.ok()) {
    log_line(clock.error());
    return 1;
  }
  log_line("the idle time is told by " + clock.value()->where());
  Daemon daemon(std::move(options.value()), std::move(clock.value()), std::move(signals));
  return daemon.run();
}
