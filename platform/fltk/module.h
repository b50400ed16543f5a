// Inside the window-system module: each file registers the interfaces it
// provides under a name, and the module's one entry point hands them to
// the library (platform/module.h). A new group of functions (the widget
// toolkit's, say) is a new file with its own interface header and one
// VELTRA_MODULE_INTERFACE line; no other file of the module changes.
#pragma once

#include <vector>

namespace veltra::fltk {

// Makes the interface on first request; nullptr when it cannot be had
// (no display, say). Called at most once per name.
using InterfaceFactory = void* (*)();

struct InterfaceRegistration {
  InterfaceRegistration(const char* name, int abi, InterfaceFactory make);
};

// Opens the display for FLTK once, with FLTK's fatal errors turned into
// messages on standard error; false when no display can be opened.
bool display_ready();
// Runs FLTK's pending events without waiting.
void pump_events();
// Keeps a copy of an RGB picture of width x height pixels whose rows are
// `stride` bytes apart, as packed rows (what fl_draw_image takes).
void copy_picture(std::vector<unsigned char>& copy, const unsigned char* rgb, int stride,
                  int width, int height);

}  // namespace veltra::fltk

#define VELTRA_MODULE_CONCAT2(a, b) a##b
#define VELTRA_MODULE_CONCAT(a, b) VELTRA_MODULE_CONCAT2(a, b)
// Registers factory under name for interface version abi.
#define VELTRA_MODULE_INTERFACE(name, abi, factory)                               \
  static const ::veltra::fltk::InterfaceRegistration VELTRA_MODULE_CONCAT(        \
      veltra_module_interface_, __LINE__)(name, abi, factory)
