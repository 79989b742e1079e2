// Boots a headless system as a copy of a program would, for the tests of
// the previous instance across processes.
//
//   instance_probe PREFIX PROGRAM check   exit 1 when another copy runs, else 0
//   instance_probe PREFIX PROGRAM hold    print "ready", then run until stdin ends
#include <cstdio>
#include <memory>
#include <string>

#include "backend/headless/headless_backend.h"
#include "system.h"

int main(int argc, char **argv) {
  if (argc != 4) return 2;
  win16::SystemConfig config;
  config.prefix = argv[1];
  config.program_path = argv[2];
  win16::System &system = win16::System::boot(std::make_unique<win16::backend::HeadlessBackend>(), config);
  std::string mode = argv[3];
  if (mode == "check") return system.previous_instance() ? 1 : 0;
  std::puts("ready");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}
