// orvanta-guardian: keeps the screen locked for as long as the saver it
// runs is locked, whatever happens to the saver.
#include <chrono>
#include <cstdio>

#include "guardian/guardian.h"
#include "guardian/supervisor.h"

int main(int argc, char **argv) {
  auto options = guardian::parse_options(argc, argv);
  if (!options) {
    std::fprintf(stderr, "orvanta-guardian: %s\n%s\n", options.error().c_str(), guardian::kUsage);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  auto since_start = [start] {
    return static_cast<unsigned long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  };
  if (options->compositor_lock) {
    base::Trace trace(options->trace, since_start);
    guardian::Supervisor supervisor(std::move(options.value()),
                                    guardian::Supervisor::compositor_socket_from_environment(), trace);
    return supervisor.run();
  }
  auto connection = guardian::XConnection::open(options->display);
  if (!connection) {
    std::fprintf(stderr, "orvanta-guardian: cannot open the display\n");
    return 2;
  }
  base::Trace trace(options->trace, since_start);
  guardian::Guardian guardian(std::move(options.value()), std::move(connection), trace);
  return guardian.run();
}
