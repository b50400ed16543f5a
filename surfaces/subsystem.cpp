// The surfaces subsystem's state: its part of the default step and its
// fresh state.
#include "kernel/subsystem.h"
#include "surfaces/box3d.h"
#include "surfaces/contour_state.h"
#include "surfaces/hidden.h"
#include "surfaces/lighting.h"
#include "surfaces/surfaces.h"
#include "surfaces/zbuffer.h"
#include "surfaces/shaded_contours.h"

namespace veltra {

namespace {

void contour_defaults() { contour_state() = ContourState{}; }

// The horizon's arrays are kept for the runs of the process.
void horizon_defaults() {
  horizon_state().update = false;
  horizon_state().pending = false;
  horizon_state().move_pending = false;
}
void fresh_horizon() { horizon_state() = HorizonState{}; }
void fresh_lighting_use() { lighting_use() = LightingUse{}; }

}  // namespace

void register_surface_subsystem() {
  register_step(Phase::Defaults, 200, contour_defaults);
  register_step(Phase::Fresh, 0, contour_defaults);
  register_step(Phase::Defaults, 201, shading_defaults);
  register_step(Phase::Fresh, 0, shading_defaults);
  register_step(Phase::Defaults, 202, box_defaults);
  register_step(Phase::Fresh, 0, box_defaults);
  register_step(Phase::Defaults, 203, horizon_defaults);
  register_step(Phase::Fresh, 0, fresh_horizon);
  register_step(Phase::Defaults, 204, lighting_defaults);
  register_step(Phase::Fresh, 0, lighting_defaults);
  register_step(Phase::Started, -10, keep_background_after_light);
  register_step(Phase::Fresh, 0, fresh_lighting_use);
  register_step(Phase::Defaults, 205, surface_defaults);
  register_step(Phase::Fresh, 0, surface_defaults);
  register_step(Phase::Defaults, 206, zbuffer_defaults);
  register_step(Phase::Fresh, 0, zbuffer_defaults);
  register_step(Phase::EndRun, -1, zbuffer_end_run);  // before the device closes
  register_reset("VIEW", restore_viewpoint);
}

}  // namespace veltra
