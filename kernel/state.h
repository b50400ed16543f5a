// The kernel's process-wide state: levels and warnings, the device
// choice and its output file, the page. Each subsystem keeps its own
// state beside it and registers its defaults (kernel/subsystem.h).
#pragma once

#include "kernel/context.h"

#include <cstdio>
#include <string>

namespace veltra {

// The version, from the one definition in veltra.h.
constexpr float kVersion = float(VELTRA_VERSION_MAJOR) + float(VELTRA_VERSION_MINOR) / 10.0f;
static_assert(kVersion == 7.5f, "the version printed as %4.1f has one decimal");

// Error output modes.
constexpr int kWarningsOff = 0;
constexpr int kWarningsConsole = 6;
constexpr int kWarningsErrorFile = 17;

// Level protocol, warnings and counters.
struct KernelState {
  int level = 0;
  bool ending = false;  // velfin is ending the run: a nested velfin is refused
  const char* current_routine = "";
  const char* current_message = " ";
  std::string free_message;  // text of warnings above 100
  int error_output_mode = kWarningsConsole;
  FILE* warning_stream = nullptr;  // nullptr means standard output
  // The caller's handler of warnings: with one set, nothing is printed.
  veltra_warning_handler warning_handler = nullptr;
  void* warning_handler_data = nullptr;
  int warning_count = 0;
  char date_text[32] = "";  // what date_string and time_string return
  char time_text[32] = "";
  int vector_count = 0;
  bool first_call_done = false;
};

// The device chosen with metafl, the run's output file and the
// device-related options. The code is the device table's; the kernel
// only keeps it.
struct DeviceState {
  int code = 0;                // 0: none chosen yet, the default device is taken
  std::string keyword;         // as given to metafl, upper-cased, unpadded
  bool metafl_called = false;
  std::string user_file_name;  // set with setfil; empty: veltra.<ext>
  std::string output_name;     // the name actually used by this run
  bool written = false;        // the run's output file was written
  std::string last_written;    // the file the last finished run wrote, empty when none
  int file_policy = 0;
  float scale_factor = 1.0f;
};

// The page of a program that chooses none (DA4L): the page state and
// the pen's first clipping window start from it.
constexpr int kDefaultPageWidth = 2969;
constexpr int kDefaultPageHeight = 2099;

// Page format, error file and protocol options.
struct PageState {
  int width = kDefaultPageWidth;
  int height = kDefaultPageHeight;
  char name[5] = "DA4L";
  bool message_box_protocol = false;
  bool error_file_forced = false;
  std::string error_file_name = "veltra.err";  // before versioning
  std::string error_file_path;                  // the versioned name of this run
  FILE* error_stream = nullptr;  // nullptr means standard output
  bool error_file_used = false;
};

struct State {
  KernelState kernel;
  DeviceState device;
  PageState page;
};

extern const ContextSlot<State> g_slot;
inline State& g() { return g_slot.get(); }

// The kernel's own step of the default step.
void warning_stream_defaults();
// Registers the kernel's steps and the reset keywords.
void register_kernel_steps();
void register_reset_keywords();

// First-call initialisation of the level-0 settings.
void first_call_init();

}  // namespace veltra
