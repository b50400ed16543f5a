// Finds and opens the window-system module and the font module: beside the
// library (or the program that links it statically), else in the
// installation's library folder. VELTRA_MODULE_DIR, when set, is the only
// folder searched. The folders are absolute: a module is code that runs in
// the caller, so the current folder, which a bare program name would give,
// and a build tree compiled into the library are never searched.
#include "platform/module.h"

#include "platform/font_backend.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace veltra::platform {

namespace {

using Entry = void* (*)(const char*, int);

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// The absolute path of a file, or empty when it cannot be resolved.
std::string absolute_path(const char* path) {
  char resolved[PATH_MAX];
  return path && *path && realpath(path, resolved) ? std::string(resolved) : std::string();
}

struct ObjectSearch {
  std::uintptr_t address;
  std::string path;
  bool found = false;
};

// The loaded object whose segments hold the address: the main program
// (an empty name, whose file /proc/self/exe names) or a shared library.
int find_containing_object(dl_phdr_info* object, size_t, void* data) {
  auto* search = static_cast<ObjectSearch*>(data);
  for (int i = 0; i < object->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = object->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const std::uintptr_t start = object->dlpi_addr + segment.p_vaddr;
    if (search->address < start || search->address >= start + segment.p_memsz) continue;
    const bool main_program = !object->dlpi_name || !*object->dlpi_name;
    search->path = absolute_path(main_program ? "/proc/self/exe" : object->dlpi_name);
    search->found = true;
    return 1;
  }
  return 0;
}

// The folder of the file this code was loaded from: the shared library,
// or the program that links the library statically.
std::string own_folder() {
  ObjectSearch search{reinterpret_cast<std::uintptr_t>(&module_interface), {}};
  dl_iterate_phdr(find_containing_object, &search);
  return search.found ? folder_of(search.path) : std::string();
}

std::vector<std::string> candidate_folders() {
  // secure_getenv: a set-user-ID program takes no module folder from its caller.
  if (const char* dir = secure_getenv("VELTRA_MODULE_DIR")) return {dir};
  std::vector<std::string> folders;
  const std::string own = own_folder();
  if (!own.empty()) folders.push_back(own);
#ifdef VELTRA_MODULE_INSTALL_DIR
  if (own != VELTRA_MODULE_INSTALL_DIR) folders.push_back(VELTRA_MODULE_INSTALL_DIR);
#endif
  return folders;
}

struct LoadedModule {
  Entry entry = nullptr;
  std::string problem;
};

LoadedModule open_module(const char* file) {
  LoadedModule m;
  std::string tried;
  for (const std::string& folder : candidate_folders()) {
    const std::string path = folder + "/" + file;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      // A module that exists but cannot be loaded says why; a missing
      // one only where it was looked for.
      if (why && std::string(why).find("No such file") == std::string::npos) {
        m.problem = why;
        return m;
      }
      if (!tried.empty()) tried += ", ";
      tried += folder;
      continue;
    }
    m.entry = reinterpret_cast<Entry>(dlsym(handle, kModuleEntry));
    if (m.entry) return m;
    m.problem = path + " has no " + kModuleEntry;
    dlclose(handle);
    return m;
  }
  m.problem = std::string(file) + " not found in " + (tried.empty() ? "no folder" : tried);
  return m;
}

const LoadedModule& loaded_module() {
  static const LoadedModule module = open_module(kModuleFile);
  return module;
}

const LoadedModule& loaded_font_module() {
  static const LoadedModule module = open_module(platform::kFontModuleFile);
  return module;
}

}  // namespace

void* module_interface(const char* name, int abi) {
  const LoadedModule& m = loaded_module();
  return m.entry ? m.entry(name, abi) : nullptr;
}

const char* module_problem() { return loaded_module().problem.c_str(); }

void* font_module_interface(const char* name, int abi) {
  const LoadedModule& m = loaded_font_module();
  return m.entry ? m.entry(name, abi) : nullptr;
}

const char* font_module_problem() { return loaded_font_module().problem.c_str(); }

FontEngine* font_engine() {
  return static_cast<FontEngine*>(font_module_interface("fonts", kFontAbi));
}

}  // namespace veltra::platform
