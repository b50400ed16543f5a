// State of the 2-D axis systems, their labels, curves and legends.
#pragma once

#include "charts/axis_transform.h"
#include "kernel/context.h"

#include <string>

namespace veltra {

// Settings of one of the axes X, Y, Z.
struct AxisSettings {
  int log = 0;             // 1: logarithmic scaling
  int ticks = 2;           // tick intervals per label step
  int decimals = 1;        // -1: rounded integers
  int label_format = 1;    // index in the label keyword list, 0 none
  int power_style = 2;     // 1 LOG/CLOG, 3 ELOG, 2 otherwise
  int exponent_flag = 0;   // EXP and CLOG
  int label_class = 0;     // 0 numbers, 1 time, 2 geographic, 3 date
  int label_position = 0;  // 0 TICK, 1 CENT, 2 SHIF
  int label_distance = 24;
  int name_distance = 30;
  int line = 1;            // axis line drawn
  int tick_position = 0;   // ticks on the label side
  int skip_mode = 0;       // which labels label_index_range draws
  std::string name;
  static constexpr int kMaxUserLabels = 20;
  std::string user_labels[kMaxUserLabels];
  int user_label_count = 0;
};

// Scaling of one axis: start, end, first label, step, and the factor.
struct AxisScaling {
  float start = 0, end = 1, first = 0, step = 1;
  float factor = 1;  // (length - 1) / (end - start)
  float user_min = 0, user_max = 1;
};

struct AxisState {
  int x0 = 0, y0 = 0;         // lower left corner
  int nx = 0, ny = 0, nz = 0;  // axis lengths
  int centring = 0;            // 0 none, 1 requested, 2 done
  AxisScaling sx, sy;
  float x0f = 0, y0f = 0;
  int win_x1 = 0, win_y1 = 0, win_x2 = 0, win_y2 = 0;  // axis window
  int right_edge = 0, top_edge = 0;
  float centre_x = 0, centre_y = 0, radius = 0;
  int parts[4] = {4, 4, 2, 2};  // lower, left, upper, right: NONE..NAME
  int name_height = 36;
  std::string titles[4];
  bool underlined[4] = {};
  int title_offset = 0;
  int frame = 1;
  bool no_drawing = false;
  int major_tick = 24, minor_tick = 16;
  AxisSettings axis[3];  // X, Y, Z
  int autres_x = 0, autres_y = 0;  // automatic rectangle size of colour plots
  // What the current axis system is: 0 2-D or map, kColourAxes (graf3),
  // kBoxAxes (graf3d). end_axis_system makes it 0 again.
  static constexpr int kColourAxes = 1, kBoxAxes = 2;
  int kind = 0;
  int reserved_right = 0;  // room right of the axis system that centring counts (a colour bar)
  // Clipping window saved by clip_to_axis_system.
  int saved_clip[4] = {};
  bool saved_clip_circle = false;
  // The transform of an axis system that is not scaled linearly, nullptr
  // for linear and logarithmic axes. The subsystem that defines the axis
  // system owns it; a new axis scaling and end_axis_system clear it.
  const AxisTransform* transform = nullptr;
  bool noclip = false;  // curves are not clipped to the axis window
  int tick_toggle = 0;  // ticks are drawn in a zig-zag
  // What select_axis_parts put aside while one side is drawn, per side 1..4.
  struct SavedParts {
    int line = 1, ticks = 0, label_format = 0;
    std::string name;
  };
  SavedParts saved_parts[5];
  int sign = 1;         // direction of labels and names of a side
  int tick_sign = 1;    // direction of the ticks of a side
  bool exponent_mode = false;
};

// Label options of bars, pies and contours, and the base date.
struct LabelOptions {
  int bar_mode = 0, bar_decimals = 1, bar_position = 0;
  int pie_mode = 1, pie_data_decimals = 1, pie_percent_decimals = 1, pie_position = 0;
  int contour_label_mode = 0, contour_label_kind = 0, contour_decimals = 1;
  bool base_date_defined = false;
  int base_day = 0, base_month = 0, base_year = 0, base_day_of_year = 0;
};

// The axis lengths and position that the page gives: two thirds of the
// page, centred, 300 units above the bottom. Taken by the default step
// and by reset("AXSL"), reset("AXSP"); computed when a run begins.
struct PageAxisDefaults {
  int length_x = 0, length_y = 0;
  int position_x = 0, position_y = 0;
};

extern const ContextSlot<AxisState> axes_state_slot;
inline AxisState& axes_state() { return axes_state_slot.get(); }
extern const ContextSlot<LabelOptions> label_options_slot;
inline LabelOptions& label_options() { return label_options_slot.get(); }
extern const ContextSlot<PageAxisDefaults> page_axis_defaults_slot;
inline PageAxisDefaults& page_axis_defaults() { return page_axis_defaults_slot.get(); }

}  // namespace veltra
