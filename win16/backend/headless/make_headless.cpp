#include "backend/headless/make_headless.h"

#include "backend/headless/headless_backend.h"

namespace win16::backend {

bool headless_available() { return true; }

Result<std::unique_ptr<Backend>> make_headless(const Options &options) {
  auto headless = std::make_unique<HeadlessBackend>();
  if (!options.script_path.empty()) {
    auto loaded = headless->load_script_file(options.script_path);
    if (!loaded) return Error{loaded.error()};
  }
  return std::unique_ptr<Backend>(std::move(headless));
}

}  // namespace win16::backend
