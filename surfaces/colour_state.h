// State of the 3-D colour plots: the colour scaling of z values, the
// size of the coloured rectangles and the colour bar.
#pragma once

#include "kernel/context.h"

namespace veltra {

struct ColourPlotState {
  // Colour scaling, set by set_z_colour_range.
  float z_start = 0, z_end = 1;   // as given; exponents for a logarithmic z axis
  float z_lower = 0, z_upper = 1; // valid z values in user units, z_lower <= z_upper
  bool z_log = false;             // the z axis was logarithmic when the range was set
  // First label and label step of the colour bar's axis.
  float z_first = 0, z_step = 1;
  // zscale: a fixed z range for the shaded contours and surfaces.
  bool fixed_range = false;
  float fixed_min = 0, fixed_max = 1;
  int rect_width = 1, rect_height = 1;  // one coloured rectangle, plot units
  int bar_width = 85;                   // of the colour bar
  int bar_distance = 85;                // from the right end of the x axis to the bar
};

extern const ContextSlot<ColourPlotState> colour_plot_state_slot;
inline ColourPlotState& colour_plot_state() { return colour_plot_state_slot.get(); }

}  // namespace veltra
