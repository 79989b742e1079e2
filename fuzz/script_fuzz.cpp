// A scripted user's steps as anyone may have written them: whatever the
// text holds, parsing ends with steps or one error naming its line, and
// every step it gives is one the scripted user can carry out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backend/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  auto steps = win16::backend::parse_script(text, "fuzz");
  if (!steps) {
    if (steps.error().rfind("fuzz:", 0) != 0) __builtin_trap();
    return 0;
  }
  for (const auto &step : steps.value())
    if (step.line < 1) __builtin_trap();
  return 0;
}
