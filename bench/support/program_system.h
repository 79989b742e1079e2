// The program's benchmarks run its code in-process on a headless system
// over a prefix of their own, with the program's resources and its shared
// strings loaded.
#pragma once

#include <memory>
#include <string>

#include "backend/headless/headless_backend.h"
#include "playback/shared_strings.h"
#include "shell/shell.h"
#include "system.h"
#include "win16/resource_table.h"

extern "C" const Win16ResourceTable win16_module_resources;

namespace bench {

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
