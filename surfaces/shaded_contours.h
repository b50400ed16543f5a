// Shaded contours: the areas between contour levels filled with one
// colour per level, by whole grid cells (cell method) or by the closed
// lines of the contour tracer (polygon method).
#pragma once

#include "kernel/context.h"

namespace veltra {

enum ContourShading { kShadeCells = 0, kShadePolygons = 1 };

struct ShadingState {
  int contour_method = kShadeCells;  // shdmod(..., "CONT"): CELL or POLY
  int surface_shading = 0;           // shdmod(..., "SURF"): 0 FLAT, 1 SMOOTH
};

extern const ContextSlot<ShadingState> shading_state_slot;
inline ShadingState& shading_state() { return shading_state_slot.get(); }
void shading_defaults();

// The level class of z among n strictly increasing levels: 0 when z is
// at most lev[0] (or not a number), n when z is above lev[n - 1], else
// the k with lev[k - 1] < z <= lev[k].
int level_class(float z, const float* lev, int n);

// The colour of level k: the conclr colour (index 0 past their count)
// or, without conclr colours, the place of zk in the range za..ze on the
// usable colours of the current colour table.
int level_colour(float zk, int k, float za, float ze);

}  // namespace veltra
