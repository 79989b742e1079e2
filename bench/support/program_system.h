// The program's benchmarks run its code in-process on a headless system
// over a prefix of their own, with the program's resources and its shared
// strings loaded.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "backend/headless/headless_backend.h"
#include "playback/shared_strings.h"
#include "shell/shell.h"
#include "system.h"
#include "win16/resource_table.h"

extern "C" const Win16ResourceTable win16_module_resources;

namespace bench {

// A fresh machine under /tmp: a prefix with C:\WINDOWS\SYSTEM and
// C:\MIRROR, and a CD-ROM drive E: in the folder cd/ beside it. Returns
// the folder that holds both.
inline std::string make_machine_folders() {
  char pattern[] = "/tmp/orvanta-bench-XXXXXX";
  std::string root = mkdtemp(pattern);
  std::string prefix = root + "/prefix";
  std::filesystem::create_directories(prefix + "/drive_c/WINDOWS/SYSTEM");
  std::filesystem::create_directories(prefix + "/drive_c/MIRROR");
  std::filesystem::create_directories(root + "/cd");
  std::ofstream(prefix + "/machine.ini") << "[Drives]\r\nC=drive_c\r\nE=" << root << "/cd\r\n[Types]\r\nE=cdrom\r\n";
  return root;
}

class ProgramSystem {
 public:
  ProgramSystem(const std::string &prefix, const std::string &program_path) {
    auto backend = std::make_unique<win16::backend::HeadlessBackend>();
    backend_ = backend.get();
    win16::SystemConfig config;
    config.prefix = prefix;
    config.program_resources = &win16_module_resources;
    config.program_path = program_path;
    config.on_run_end = [](int) {};
    win16::System &system = win16::System::boot(std::move(backend), config);
    programInstance = system.program_instance();
    LoadString(programInstance, IDS_SECTIONNAME, SectionName, sizeof SectionName);
    LoadSharedStrings();
  }
  ~ProgramSystem() { win16::System::shutdown(); }
  ProgramSystem(const ProgramSystem &) = delete;
  ProgramSystem &operator=(const ProgramSystem &) = delete;

  win16::backend::HeadlessBackend &backend() { return *backend_; }

 private:
  win16::backend::HeadlessBackend *backend_ = nullptr;
};

}  // namespace bench
