// Surfaces in the 3-D axis box: meshes of a matrix with hidden lines
// (surmat) and coloured parametric surfaces (surfcp).
#pragma once

#include "kernel/context.h"

#include <vector>

namespace veltra {

enum MeshMode { kMeshOff = 0, kMeshOn = 1, kMeshOnly = 2 };

struct SurfaceState {
  int mesh_mode = kMeshOff;  // surmsh
};

extern const ContextSlot<SurfaceState> surface_state_slot;
inline SurfaceState& surface_state() { return surface_state_slot.get(); }

// The fractional grid indices a surface's lines pass through along one
// direction of an n-point grid, from the front (ascending) or from the
// back: with steps > 0 every grid line and steps - 1 lines between each
// two; with steps < 0 every |steps|-th grid line (and the last). At most
// limit positions: denser grids are thinned to lines the page can show.
std::vector<float> grid_positions(int n, int steps, bool ascending, int limit);

void surface_defaults();

}  // namespace veltra
