// Arrows and the emblem, for use inside the library (with the pair sort).
#pragma once

#include "draw/sort.h"

namespace veltra {

// vector without the level check: an arrow from (x1, y1) to (x2, y2),
// relative to the origin offset, with the head code ivec.
void draw_arrow(float x1, float y1, float x2, float y2, int ivec);

// Restores for reset: "TVLA" the angle, "TVLC" the fixed position and the
// colours, "TVLS" the size, "NOFI" the figure fill.
void restore_emblem_angle();
void restore_emblem_position_and_colours();
void restore_emblem_size();
void restore_emblem_fill();

}  // namespace veltra
