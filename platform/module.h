// The window-system module, libveltra_fltk.so: a shared object of its own
// so that programs that only write files never load a GUI library. It is
// opened once, when an interface of it is first asked for, and stays
// loaded. It exports one C function,
//   void* veltra_module_interface(const char* name, int abi);
// which returns the interface registered under name (the display backend
// is "display"), or nullptr.
#pragma once

namespace veltra::platform {

constexpr const char* kModuleFile = "libveltra_fltk.so";
constexpr const char* kModuleEntry = "veltra_module_interface";

// The module's interface `name` built for interface version abi, or
// nullptr when the module cannot be loaded or lacks it.
void* module_interface(const char* name, int abi);
// Why the module could not be loaded; empty while it could.
const char* module_problem();
// The same for the font module (platform/font_backend.h), which needs no
// display and loads no GUI library.
void* font_module_interface(const char* name, int abi);
const char* font_module_problem();

}  // namespace veltra::platform
