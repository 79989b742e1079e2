// Placeholder until the resource compiler lands: writes an empty table.
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv) {
  std::string symbol = "win16_module_resources", out;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--symbol") && i + 1 < argc) symbol = argv[++i];
    else if (!std::strcmp(argv[i], "-o") && i + 1 < argc) out = argv[++i];
  }
  FILE *f = std::fopen(out.c_str(), "w");
  if (!f) return 1;
  std::fprintf(f, "#include \"win16/resource_table.h\"\nextern \"C\" const Win16ResourceTable %s = {};\n", symbol.c_str());
  std::fclose(f);
  return 0;
}
