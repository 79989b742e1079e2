/*
 * Keeps the table of modules and ties each handle to an object from dlopen. register_program comes
 * first: it adds the entry that handle 0 stands for and whose folder library loads search, and
 * takes the lock that previous_instance asks about. load_library finds and checks a file, then
 * shares the entry it already has or adds a new one and attaches its resources; free_library
 * undoes that when the usage count runs out. Procedure lookups go through the stored object.
 */
#include "kernel/modules.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/trace.h"
#include "dos/machine.h"
#include "kernel/instance_lock.h"
#include "kernel/library_search.h"
#include "kernel/shared_object_check.h"
#include "resource/resources.h"
#include "system.h"
#include "win16/resource_table.h"

namespace win16 {

namespace {

// Only ASCII letters change, so the result does not depend on the host's locale.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char &c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// A module's name, from a path in either notation: the last part without
// its extension.
std::string module_name(std::string_view path) {
  size_t slash = path.find_last_of("\\/:");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  // The name ends at the first dot, not the last: /opt/draw.1.so gives DRAW, and a file name that
  // begins with a dot gives an empty name.
  return upper(path.substr(0, path.find('.')));
}

// The bytes are copied because C++ does not promise a cast between an object pointer and a
// function pointer; the assertion stops the build where their sizes differ.
FARPROC as_procedure(void *symbol) {
  FARPROC f = nullptr;
  static_assert(sizeof f == sizeof symbol);
  std::memcpy(&f, &symbol, sizeof f);
  return f;
}

}  // namespace

void Module::Closer::operator()(void *handle) const {
  if (handle) dlclose(handle);
}

Modules::Modules(System &system) : system_(system) {}

Modules::~Modules() = default;

HINSTANCE Modules::register_program(const std::string &host_path) {
  auto m = std::make_unique<Module>();
  m->kind = Module::Kind::Program;
  m->host_path = host_path;
  std::string dos = host_path.empty() ? std::string() : system_.machine().dos_path_of(host_path);
  m->file_name = dos.empty() ? host_path : dos;
  m->name = module_name(host_path);
  // A null path makes dlopen give a handle for the running program itself, so proc_address can
  // look up its symbols just as it does a library's.
  m->object.reset(dlopen(nullptr, RTLD_NOW));
  program_ = modules_.add(std::move(m));

  // Without a usable lock name no lock is taken, and previous_instance() then gives 0.
  std::string lock_name = instance_lock_name(host_path);
  if (!lock_name.empty()) {
    lock_ = std::make_unique<InstanceLock>(
        instance_lock_folder(system_.machine().prefix(), std::getenv("XDG_RUNTIME_DIR")), lock_name);
    // The other copy's handle only has to be one that no module of this
    // copy has.
    auto other = std::make_unique<Module>();
    other->kind = Module::Kind::OtherInstance;
    other->name = modules_.get(program_)->name;
    other->file_name = modules_.get(program_)->file_name;
    other_instance_ = modules_.add(std::move(other));
  }
  return program_;
}

// The lock is asked afresh on each call, so the answer goes back to 0 once the other copies have
// ended.
HINSTANCE Modules::previous_instance() const { return lock_ && lock_->others_running() ? other_instance_ : 0; }

const Module *Modules::get(HINSTANCE instance) const { return modules_.get(instance ? instance : program_); }

HINSTANCE Modules::load_library(std::string_view name) {
  std::string program_folder;
  if (const Module *p = modules_.get(program_); p && !p->host_path.empty())
    program_folder = std::filesystem::path(p->host_path).parent_path().string();
  auto file = find_library(system_.machine(), name, program_folder);
  if (!file.ok()) {
    system_.trace().write("library load", {{"name", name}, {"path", ""}, {"result", kFileNotFound}});
    return kFileNotFound;
  }
  // Links are resolved so that two paths to one file compare equal below and share one module; if
  // that fails, the path as found serves instead.
  std::error_code ec;
  std::string canonical = std::filesystem::canonical(file->host_path, ec).string();
  if (ec) canonical = file->host_path;

  // A library already loaded is shared, as Windows shares a module.
  HINSTANCE found = 0;
  modules_.for_each([&](uint16_t h, const Module &m) {
    if (m.kind == Module::Kind::Library && m.host_path == canonical) found = h;
  });
  if (found) {
    // Each shared load needs its own free_library: with a usage of 2, the first free only lowers
    // it to 1 and the library stays.
    ++modules_.get(found)->usage;
    system_.trace().write("library load", {{"name", name}, {"path", canonical}, {"result", found}});
    return found;
  }

  auto refused = [&](std::string_view why) {
    system_.trace().write("library load",
                          {{"name", name}, {"path", canonical}, {"result", kNotALibrary}, {"error", why}});
    return kNotALibrary;
  };
  if (auto whole = check_shared_object(canonical); !whole.ok()) return refused(whole.error());
  // RTLD_NOW makes an unresolved function fail here, where it can be reported, and not at its
  // first call. RTLD_LOCAL keeps the library's symbols from resolving references in libraries
  // loaded later.
  void *object = dlopen(canonical.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!object) {
    const char *why = dlerror();
    return refused(why ? why : "");
  }
  auto m = std::make_unique<Module>();
  m->kind = Module::Kind::Library;
  m->name = module_name(file->file_name);
  m->file_name = file->file_name;
  m->host_path = canonical;
  m->object.reset(object);
  // Null when the library exports no such table; it still loads, but nothing is attached for it.
  m->resources = static_cast<const Win16ResourceTable *>(dlsym(object, "win16_module_resources"));
  // Kept aside because the next line moves m into the table, after which m can no longer be read.
  const Win16ResourceTable *resources = m->resources;
  HINSTANCE h = modules_.add(std::move(m));
  if (!h) {
    system_.trace().write("library load", {{"name", name}, {"path", canonical}, {"result", 0}});
    return 0;
  }
  if (resources) system_.resources().attach(h, resources);
  system_.trace().write("library load", {{"name", name}, {"path", canonical}, {"result", h}});
  return h;
}

void Modules::free_library(HINSTANCE instance) {
  Module *m = modules_.get(instance);
  if (!m || m->kind != Module::Kind::Library) return;
  --m->usage;
  system_.trace().write("library free", {{"name", m->name}, {"path", m->host_path}, {"usage", m->usage}});
  if (m->usage > 0) return;
  // The resources go first, since their table lies in the library's own memory, which may be
  // unmapped once the object is closed.
  if (m->resources) system_.resources().detach(instance);
  // The pen answer becomes a known 0, not an unasked one, so pen_windows() neither gives out the
  // dead handle nor loads the library again.
  if (pen_ && *pen_ == instance) pen_ = 0;
  modules_.remove(instance);
}

FARPROC Modules::proc_address(HINSTANCE instance, LPCSTR name) {
  Module *m = modules_.get(instance ? instance : program_);
  // The entry for another copy has no object, so a lookup through its handle ends here.
  if (!m || !m->object || !name) return nullptr;
  std::string symbol;
  if (IS_INTRESOURCE(name)) {
    // An ordinal: the module definition's exports give its name.
    auto ordinal = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
    // The program's table comes from the configuration, as register_program leaves its module's
    // resources null.
    const Win16ResourceTable *table =
        m->kind == Module::Kind::Program ? system_.config().program_resources : m->resources;
    for (size_t i = 0; table && i < table->export_count; ++i)
      if (table->exports[i].ordinal == ordinal && table->exports[i].name) symbol = table->exports[i].name;
    if (symbol.empty()) {
      system_.trace().write("entry missing", {{"module", m->name}, {"entry", "@" + std::to_string(ordinal)}});
      return nullptr;
    }
  } else {
    symbol = name;
  }
  void *p = dlsym(m->object.get(), symbol.c_str());
  if (!p) system_.trace().write("entry missing", {{"module", m->name}, {"entry", symbol}});
  return as_procedure(p);
}

HMODULE Modules::find(std::string_view name) const {
  // The name is cut down as the stored ones were, so folder, extension and case do not matter:
  // C:\LIB\tool.dll finds TOOL.
  std::string wanted = module_name(name);
  if (wanted.empty()) return 0;
  HMODULE found = 0;
  modules_.for_each([&](uint16_t h, const Module &m) {
    // When several modules share a name the lowest handle wins, whatever order the table is walked
    // in.
    if (m.kind != Module::Kind::OtherInstance && m.name == wanted && (!found || h < found)) found = h;
  });
  return found;
}

HMODULE Modules::pen_windows() {
  if (pen_) return *pen_;
  // Set before the search, so that each failing return below leaves 0 remembered and later calls
  // do not search again.
  pen_ = 0;
  std::string path = system_.machine().system_directory() + "\\PENWIN.DLL";
  auto loc = system_.machine().locate(path);
  if (!loc.ok() || !loc->entry) return 0;
  HINSTANCE h = load_library(path);
  // Values up to 32 are load errors, not handles, and must not reach the table lookup below.
  if (h <= 32) return 0;
  if (!dlsym(modules_.get(h)->object.get(), "RegisterPenApp")) {
    free_library(h);
    return 0;
  }
  pen_ = h;
  return h;
}

}  // namespace win16
