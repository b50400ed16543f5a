// Settings of the emblem drawn by tevupl.
#pragma once

#include "kernel/context.h"

namespace veltra {

struct VectorState {
  int emblem_size = 300;  // side of the square in plot units
  float emblem_angle = 0;  // degrees
  bool emblem_fixed = false;  // tvlpos: a fixed upper left corner
  int emblem_x = 0, emblem_y = 0;
  bool emblem_fill = true;
  bool emblem_colours_given = false;  // tvlclr
  int emblem_background = 0, emblem_foreground = 0;
};

void vector_defaults();

extern const ContextSlot<VectorState> vector_state_slot;
inline VectorState& vector_state() { return vector_state_slot.get(); }

}  // namespace veltra
