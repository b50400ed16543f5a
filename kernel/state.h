// The kernel's process-wide state: levels and warnings, the device
// choice and its output file, the page. Each subsystem keeps its own
// state beside it and registers its defaults (kernel/subsystem.h).
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drivers/deflate_scratch.h"

namespace veltra {

class Driver;

constexpr float kVersion = 7.5f;
constexpr int kRecordLength = 80;
constexpr int kLinesCapacity = 1 << 16;  // output waiting for one write

// Error output modes.
constexpr int kWarningsOff = 0;
constexpr int kWarningsConsole = 6;
constexpr int kWarningsErrorFile = 17;

// Level protocol, warnings and counters.
struct KernelState {
  int level = 0;
  const char* current_routine = "";
  const char* current_message = " ";
  std::string free_message;  // text of warnings above 100
  int error_output_mode = kWarningsConsole;
  FILE* warning_stream = nullptr;  // nullptr means standard output
  int warning_count = 0;
  int vector_count = 0;
  bool first_call_done = false;
  int little_endian = 1;
  // Constants of the default step.
  float pi = 3.1415927f;
  float deg_to_rad = 0.017453292f;
  float tiny = 1.0e-35f;
};

// Device choice, output file and the 80-column output record.
struct DeviceState {
  int code = 0;
  std::string keyword;         // as given to metafl, upper-cased, unpadded
  bool metafl_called = false;
  std::string user_file_name;  // set with setfil; empty: veltra.<ext>
  std::string output_name;     // the name actually used by this run
  bool written = false;        // the run's output file was written
  FILE* out = nullptr;         // output stream of line and text devices
  bool out_failed = false;     // a write or open failed in this run
  int file_policy = 0;
  // Finished records wait in lines and reach the file in large writes;
  // the record being filled is the tail, at lines + lines_fill.
  char lines[kLinesCapacity] = {};
  int lines_fill = 0;
  DeflateScratch deflate_scratch;  // kept between runs
  int record_fill = 0;
  int record_length = kRecordLength;
  int screen_mode = 4;           // requested: 4 = automatic
  int resolved_screen_mode = 0;  // of the current run
  int first_screen_mode = -1;    // of the first run of the process
  bool screen_mode_changed = false;
  float scale_factor = 1.0f;
  int mapping = 0;                       // a veltra::Mapping
  int window_width = 0, window_height = 0;  // screen client area
  std::unique_ptr<Driver> driver;
  // Replaces make_driver when set (tests record the primitives).
  std::function<std::unique_ptr<Driver>(int code)> driver_factory;
};

// Page format, error file and protocol options.
struct PageState {
  int width = 2969;
  int height = 2099;
  char name[5] = "DA4L";
  bool message_box_protocol = false;
  bool error_file_forced = false;
  std::string error_file_name = "veltra.err";  // before versioning
  std::string error_file_path;                  // the versioned name of this run
  FILE* error_stream = nullptr;  // nullptr means standard output
  bool error_file_used = false;
  // Page-derived defaults of the axis system.
  int axis_length_x = 0, axis_length_y = 0;
  int axis_position_x = 0, axis_position_y = 0;
};

struct State {
  KernelState kernel;
  DeviceState device;
  PageState page;
};

extern State g;

// The kernel's own steps of the default step.
void kernel_constants_defaults();
void warning_stream_defaults();
// Registers the kernel's steps and the reset keywords.
void register_kernel_steps();
void register_reset_keywords();

// First-call initialisation of the level-0 settings.
void first_call_init();

}  // namespace veltra
