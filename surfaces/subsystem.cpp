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

// Ties the surfaces state to the kernel's phases through one registration call. Contours, shading,
// box, lighting, surfaces and z-buffer run the same function in the Defaults and the Fresh phase;
// the horizon has one for each, since its arrays outlive a Defaults step. Two further steps run at
// Started and EndRun, and a reset is registered under the name VIEW.
void contour_defaults() { contour_state() = ContourState{}; }

// The horizon's arrays are kept for the runs of the process.
void horizon_defaults() {
  horizon_state().update = false;
  horizon_state().pending = false;
  horizon_state().move_pending = false;
}
// Replaces the whole state, arrays included, where horizon_defaults only clears three flags.
void fresh_horizon() { horizon_state() = HorizonState{}; }
void fresh_lighting_use() { lighting_use() = LightingUse{}; }

}  // namespace

void register_surface_subsystem() {
  register_step(Phase::Defaults, kOrderContours, contour_defaults);
  register_step(Phase::Fresh, kOrderFresh, contour_defaults);
  register_step(Phase::Defaults, kOrderShading, shading_defaults);
  register_step(Phase::Fresh, kOrderFresh, shading_defaults);
  register_step(Phase::Defaults, kOrderBox, box_defaults);
  register_step(Phase::Fresh, kOrderFresh, box_defaults);
  register_step(Phase::Defaults, kOrderHorizon, horizon_defaults);
  register_step(Phase::Fresh, kOrderFresh, fresh_horizon);
  register_step(Phase::Defaults, kOrderLighting, lighting_defaults);
  register_step(Phase::Fresh, kOrderFresh, lighting_defaults);
  register_step(Phase::Started, kOrderBeforeDevice, keep_background_after_light);
  // Registered for Fresh alone, so a Defaults step leaves the lighting use as it stands.
  register_step(Phase::Fresh, kOrderFresh, fresh_lighting_use);
  register_step(Phase::Defaults, kOrderSurfaces, surface_defaults);
  register_step(Phase::Fresh, kOrderFresh, surface_defaults);
  register_step(Phase::Defaults, kOrderZBuffer, zbuffer_defaults);
  register_step(Phase::Fresh, kOrderFresh, zbuffer_defaults);
  // Closes a z-buffer that is still in use when the run ends.
  register_step(Phase::EndRun, kOrderBeforeDevice, zbuffer_end_run);
  register_reset("VIEW", restore_viewpoint);
}

}  // namespace veltra
