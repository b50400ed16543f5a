// Inside the window-system module: each file registers the interfaces it
// provides under a name, and the module's one entry point hands them to
// the library (platform/module.h). A new group of functions (the widget
// toolkit's, say) is a new file with its own interface header and one
// VELTRA_MODULE_INTERFACE line; no other file of the module changes.
#pragma once

#include <functional>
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

// Whether the display connection went away (the server ended, say). From
// then on the module makes no X call: every function returns at once, as
// if there were no window.
bool display_lost();

// Runs `wait`, a loop of Fl::wait, so that a display that goes away inside
// it unwinds back here instead of ending the process as Xlib would; false
// when the display is lost (before or during the wait). Inside a wait of
// the program (`program_wait`: wgfin's loop, the end-of-page wait) the
// dialogs' actions run at once; inside the module's own waits (a window
// being mapped, a message box) they are kept, so that no callback of the
// program runs in the middle of the library's work.
bool guarded_wait(bool program_wait, void (*wait)(void*), void* data);
template <class Wait>
bool guarded_wait(bool program_wait, Wait&& wait) {
  return guarded_wait(program_wait, [](void* w) { (*static_cast<Wait*>(w))(); }, &wait);
}
// A user action of the dialog whose main window is `main` (a command or a
// scale movement): it runs now inside a program's wait, else it is kept.
void user_action(int main, std::function<void()> action);
// Runs the kept actions, oldest first (wgfin's loop, between its waits).
void run_kept_actions();
// Forgets the kept actions of a dialog whose window goes.
void drop_kept_actions(int main);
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
