// The library's one process-wide parameter state: one plain struct per
// subsystem, each with its own defaults function. Nothing else in the
// library keeps global state.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charts/bar_state.h"
#include "charts/chart_state.h"
#include "charts/curve_state.h"
#include "charts/vector_state.h"
#include "draw/shield_state.h"
#include "drivers/deflate_scratch.h"
#include "drivers/raster_state.h"
#include "text/text_state.h"

namespace veltra {

class Driver;

constexpr float kVersion = 7.5f;
constexpr int kPenCapacity = 100;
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

// The pen pipeline: current point, pending polyline, clipping.
struct PenState {
  int origin_x = 0, origin_y = 0;
  float current_x = 0, current_y = 0;
  float line_offset = 0;
  bool move_pending = false;
  float xs[kPenCapacity] = {}, ys[kPenCapacity] = {};
  int count = 0;
  int clip_xmin = 0, clip_ymin = 0, clip_xmax = 2969, clip_ymax = 2099;
  bool clip_circle = false;
  float circle_x = 0, circle_y = 0, circle_r = 0;
  bool map_circle_drop = false;  // azimuthal maps drop chords outside
  float device_scale = 1.0f;
  int device_colour = 0;  // remembered device colour index
  int hidden_line_mode = 0;
  int shield_count = 0;
  int plane_projection = 0;
};

// Dash pattern and its phase; line width.
struct LineState {
  static constexpr int kMaxPattern = 10;
  float pattern[kMaxPattern] = {1.0f};
  int pattern_length = 1;
  int element = 0;        // current element of the pattern
  bool in_gap = false;    // drawing or gap
  float remaining = 1.0f; // rest of the current element
  int line_type = 0;      // last type chosen with lintyp
  int line_width = 1;
  int join_mode = 2;
};

// Colour table and derived values.
struct ColourState {
  unsigned table[256] = {};
  int table_number = 1;
  int named[9] = {};
  int below = 0, above = 255, first = 1, last = 254;
  int background = 0, foreground = 255;
  int curve_sequence[30] = {};
  int current = 0;
  bool keep_table = false;
};

// Shading pattern of filled areas.
struct FillState {
  int pattern = 0;  // the code given to shdpat, or made by mypat
  int angle = 0, type = 0, density = 0;
  bool cross = false;
  float distance = 0;  // of the hatch lines
  int group_draw = 0, group_skip = 0;
  bool outline = true;
  // The segments of every scan line of the polygon being filled, kept
  // for the passes after the first; reused from polygon to polygon.
  std::vector<float> scan_segments;
  std::vector<int> scan_line_starts;
};

// Plot symbols.
struct SymbolState {
  int size = 36;
  float angle = 0;
  int marker = 0;  // current symbol number for curves
};

struct State {
  KernelState kernel;
  DeviceState device;
  PageState page;
  PenState pen;
  LineState line;
  ColourState colour;
  FillState fill;
  SymbolState symbol;
  TextState text;
  AxisState axes;
  LabelOptions labels;
  CurveState curve;
  LegendState legend;
  RasterState raster;
  ShieldState shield;
  VectorState vectors;
  BarState bars;
  PieState pies;
};

extern State g;

// Defaults of each group, in the order the default step runs them.
void kernel_constants_defaults();
void line_defaults();
void colour_defaults();
void warning_stream_defaults();
void pen_defaults();
void text_defaults();
void fill_defaults();
void symbol_defaults();
void alphabet_defaults();
void set_defaults();

// First-call initialisation of the level-0 settings.
void first_call_init();

}  // namespace veltra
