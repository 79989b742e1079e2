/*
 * Maps a back-end name to a new instance, with an empty name meaning headless.
 */
#include "backend/create.h"

#include "backend/headless/headless_backend.h"

namespace win16::backend {

Result<std::unique_ptr<Backend>> create(std::string_view name, const Options &options) {
  if (name.empty() || name == "headless") {
    auto headless = std::make_unique<HeadlessBackend>();
    if (!options.script_path.empty()) {
      // Loaded while the pointer still has its concrete type, because Backend itself has no call
      // for scripts.
      auto loaded = headless->load_script_file(options.script_path);
      if (!loaded) return Error{loaded.error()};
    }
    return std::unique_ptr<Backend>(std::move(headless));
  }
  return Error{"unknown back-end \"" + std::string(name) + "\" (ORVANTA_BACKEND): use headless"};
}

}  // namespace win16::backend
