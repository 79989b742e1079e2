/*
 * Turns a library name into a host file and the path to report for it. The name first gets its
 * default extension; one with a drive or folder is then tried at that place alone, while a bare
 * one goes through the search folders in order until a match that is no directory turns up.
 * Failure comes back as an error text.
 */
#include "kernel/library_search.h"

#include "dos/dos_names.h"
#include "dos/machine.h"

namespace win16 {

std::string library_file_name(std::string_view name) {
  // The dot is looked for only after the last separator: C:\APP.V2\TOOL gets .DLL added, TOOL.DRV
  // stays as it is, and a name ending in a separator gets nothing.
  size_t last = name.find_last_of("\\/:");
  std::string_view base = last == std::string_view::npos ? name : name.substr(last + 1);
  std::string out(name);
  if (!base.empty() && base.find('.') == std::string_view::npos) out += ".DLL";
  return out;
}

Result<LibraryFile> find_library(const Machine &machine, std::string_view name, const std::string &program_folder) {
  std::string file = library_file_name(name);
  auto regular = [](const DosLocation &loc) { return loc.entry && !(loc.entry->attrib & _A_SUBDIR); };

  if (file.find_first_of("\\/:") != std::string::npos) {
    auto loc = machine.locate(file);
    if (loc.ok() && regular(*loc)) return LibraryFile{loc->host, loc->dos_path};
    return Error{"no library " + file};
  }
  for (const std::string &dir : {machine.system_directory(), machine.windows_directory()}) {
    auto loc = machine.locate(dir + "\\" + file);
    if (loc.ok() && regular(*loc)) return LibraryFile{loc->host, loc->dos_path};
  }
  // The program's folder is the host's own, so links in it may lead anywhere.
  std::string dos_name = dos::normalise_component(file);
  if (!program_folder.empty() && !dos_name.empty()) {
    auto e = dos::find_entry({program_folder, "/", false}, dos_name);
    if (e && !(e->attrib & _A_SUBDIR)) {
      std::string host = program_folder + "/" + e->host_name;
      std::string dos = machine.dos_path_of(host);
      return LibraryFile{host, dos.empty() ? host : dos};
    }
  }
  return Error{"no library " + file + " in " + machine.system_directory() + ", " + machine.windows_directory() +
               " or " + (program_folder.empty() ? "the program's folder" : program_folder)};
}

}  // namespace win16
