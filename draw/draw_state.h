// State of the drawing kernel: the pen pipeline, line styles, colours,
// area fills and plot symbols.
#pragma once

#include "kernel/context.h"

#include <vector>

#include "draw/shield_state.h"
#include "kernel/state.h"

namespace veltra {

constexpr int kPenCapacity = 100;

// The pen pipeline: current point, pending polyline, clipping window and
// the stages between the polyline and the device.
struct PenState {
  int origin_x = 0, origin_y = 0;
  float current_x = 0, current_y = 0;
  float line_offset = 0;
  bool move_pending = false;
  bool line_broken = false;      // the current point was dropped: the next good point starts anew
  bool bad_point_warned = false; // warning 101 for a dropped point was given in this run
  float xs[kPenCapacity] = {}, ys[kPenCapacity] = {};
  int count = 0;
  int clip_xmin = 0, clip_ymin = 0, clip_xmax = kDefaultPageWidth, clip_ymax = kDefaultPageHeight;
  float circle_x = 0, circle_y = 0, circle_r = 0;  // of the circle window
  // Stage slots in pipeline order (draw/pen_stages.h). An empty slot is
  // passed over; an empty clipping slot clips to the window rectangle.
  enum StageSlot { kProjectionStage, kClippingStage, kHorizonStage, kShieldStage, kStageSlots };
  struct Stage {
    void (*project)(void* context, float* x, float* y) = nullptr;           // projection
    bool (*outside)(void* context, float x, float y) = nullptr;             // clipping
    void (*segment)(void* context, float x1, float y1, float x2, float y2) = nullptr;
    void* context = nullptr;
  };
  struct Stages {
    Stage slot[kStageSlots];
  } stages;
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

// Shading pattern of filled areas: the caller's settings, which the
// routines that fill with their own pattern keep (FillSettingsScope).
struct FillSettings {
  int pattern = 0;  // the code given to shdpat, or made by mypat
  int angle = 0, type = 0, density = 0;
  bool cross = false;
  float distance = 0;  // of the hatch lines
  int group_draw = 0, group_skip = 0;
  bool outline = true;
};

// Work buffers of the scan-line fill: the segments of every scan line of
// the polygon being filled, kept for the passes after the first; reused
// from polygon to polygon.
struct FillScratch {
  std::vector<float> scan_segments;
  std::vector<int> scan_line_starts;
};

// Plot symbols.
struct SymbolState {
  int size = 36;
  float angle = 0;
  int marker = 0;  // current symbol number for curves
};

extern const ContextSlot<PenState> pen_state_slot;
inline PenState& pen_state() { return pen_state_slot.get(); }
extern const ContextSlot<LineState> line_state_slot;
inline LineState& line_state() { return line_state_slot.get(); }
extern const ContextSlot<ColourState> colour_state_slot;
inline ColourState& colour_state() { return colour_state_slot.get(); }
extern const ContextSlot<FillSettings> fill_settings_slot;
inline FillSettings& fill_settings() { return fill_settings_slot.get(); }
extern const ContextSlot<FillScratch> fill_scratch_slot;
inline FillScratch& fill_scratch() { return fill_scratch_slot.get(); }
extern const ContextSlot<SymbolState> symbol_state_slot;
inline SymbolState& symbol_state() { return symbol_state_slot.get(); }

// Keeps the fill settings of its creator and puts them back when it ends,
// around drawing that fills with patterns of its own.
class FillSettingsScope {
 public:
  FillSettingsScope() : kept_(fill_settings()) {}
  ~FillSettingsScope() { fill_settings() = kept_; }
  FillSettingsScope(const FillSettingsScope&) = delete;
  FillSettingsScope& operator=(const FillSettingsScope&) = delete;

 private:
  FillSettings kept_;
};

// Defaults of each group, run by the default step of every plot run.
void line_defaults();
void colour_defaults();
// The colour table the default step selects on the current device.
int default_colour_table();
void pen_defaults();
void fill_defaults();
void symbol_defaults();

}  // namespace veltra
