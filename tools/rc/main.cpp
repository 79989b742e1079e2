// orvanta-rc: compiles a resource script, and optionally a module
// definition, into a C++ source that defines the module's resource table.
//
//   orvanta-rc [--symbol NAME] [-I FOLDER]... [--depfile FILE] -o OUT.cpp SCRIPT.rc [MODULE.def]
//
// --depfile writes the files that the script read, as a make rule for OUT,
// so that the build compiles again when an included header or an icon changes.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "compile.h"
#include "table_writer.h"

namespace {

int usage() {
  std::fputs("usage: orvanta-rc [--symbol NAME] [-I FOLDER]... [--depfile FILE] -o OUT.cpp SCRIPT.rc [MODULE.def]\n",
             stderr);
  return 2;
}

// Written whole or not at all, so that a failed run leaves nothing that the
// build could take for up to date.
bool write_file(const std::string &path, const std::string &text) {
  std::string partial = path + ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) {
      std::remove(partial.c_str());
      return false;
    }
  }
  if (std::rename(partial.c_str(), path.c_str()) == 0) return true;
  std::remove(partial.c_str());
  return false;
}

std::string make_escaped(const std::string &path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char **argv) {
  std::string symbol = "win16_module_resources", out, depfile, script, module_definition;
  std::vector<std::string> include_dirs;
  for (int i = 1; i < argc; ++i) {
    bool has_value = i + 1 < argc;
    if (!std::strcmp(argv[i], "--symbol") && has_value)
      symbol = argv[++i];
    else if (!std::strcmp(argv[i], "-o") && has_value)
      out = argv[++i];
    else if (!std::strcmp(argv[i], "-I") && has_value)
      include_dirs.push_back(argv[++i]);
    else if (!std::strcmp(argv[i], "--depfile") && has_value)
      depfile = argv[++i];
    else if (argv[i][0] == '-')
      return usage();
    else if (script.empty())
      script = argv[i];
    else if (module_definition.empty())
      module_definition = argv[i];
    else
      return usage();
  }
  if (out.empty() || script.empty()) return usage();

  rc::SourceFiles files = rc::disk_files(include_dirs);
  std::set<std::string> read;
  auto read_from_disk = files.read;
  files.read = [&](const std::string &path) {
    auto text = read_from_disk(path);
    if (text) read.insert(std::filesystem::absolute(path).lexically_normal().string());
    return text;
  };

  auto compiled = rc::compile_script(script, module_definition, files);
  if (!compiled) {
    std::fprintf(stderr, "%s\n", compiled.error().c_str());
    return 1;
  }
  if (!write_file(out, rc::write_table(*compiled, symbol, std::filesystem::path(script).filename().string()))) {
    std::fprintf(stderr, "%s: cannot write\n", out.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::string rule = make_escaped(out) + ":";
    for (const auto &path : read) rule += " \\\n  " + make_escaped(path);
    if (!write_file(depfile, rule + "\n")) {
      std::fprintf(stderr, "%s: cannot write\n", depfile.c_str());
      return 1;
    }
  }
  return 0;
}
