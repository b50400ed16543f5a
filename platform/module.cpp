// Finds and opens the window-system module and the font module: beside the library (or the
// program that links it statically), else in the build tree or the
// installation's library folder. VELTRA_MODULE_DIR, when set, is the only
// folder searched.
#include "platform/module.h"

#include "platform/font_backend.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace veltra::platform {

namespace {

using Entry = void* (*)(const char*, int);

std::string folder_of(const char* path) {
  const std::string p = path ? path : "";
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

std::vector<std::string> candidate_folders() {
  if (const char* dir = std::getenv("VELTRA_MODULE_DIR")) return {dir};
  std::vector<std::string> folders;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&module_interface), &info) && info.dli_fname)
    folders.push_back(folder_of(info.dli_fname));
#ifdef VELTRA_MODULE_BUILD_DIR
  folders.push_back(VELTRA_MODULE_BUILD_DIR);
#endif
#ifdef VELTRA_MODULE_INSTALL_DIR
  folders.push_back(VELTRA_MODULE_INSTALL_DIR);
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
