// The resource compiler on any script: it compiles it or gives an error,
// and what it compiles the table writer can write.
#include <cstddef>
#include <cstdint>
#include <string>

#include "compile.h"
#include "source_files.h"
#include "table_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The script may include itself; any other file cannot be opened.
  std::string text(reinterpret_cast<const char *>(data), size);
  auto script = rc::compile_script("fuzz.rc", "", rc::memory_files({{"fuzz.rc", text}}));
  if (script.ok()) rc::write_table(*script, "fuzz_resources", "fuzz.rc");
  return 0;
}
