// The surfaces subsystem's state: its part of the default step and its
// fresh state.
#include "kernel/subsystem.h"
#include "surfaces/contour_state.h"
#include "surfaces/shaded_contours.h"

namespace veltra {

namespace {

void contour_defaults() { contour_state = ContourState{}; }

}  // namespace

void register_surface_subsystem() {
  register_step(Phase::Defaults, 200, contour_defaults);
  register_step(Phase::Fresh, 0, contour_defaults);
  register_step(Phase::Defaults, 201, shading_defaults);
  register_step(Phase::Fresh, 0, shading_defaults);
}

}  // namespace veltra
