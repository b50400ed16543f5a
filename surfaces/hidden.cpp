// Stages of the 3-D subsystem in the pen pipeline: the plane projection
// and the hidden-line horizon. Until surfaces fill them in, both pass
// points and segments through unchanged.
#include "surfaces/hidden.h"

#include "draw/pen.h"

namespace veltra {

namespace {

void project_stage(void*, float* x, float* y) { plane_project(x, y); }
void horizon_stage(void*, float x1, float y1, float x2, float y2) {
  horizon_segment(x1, y1, x2, y2);
}

}  // namespace

void plane_project(float*, float*) {}

// The visible pieces go on to the shielding stage and the device.
void horizon_segment(float x1, float y1, float x2, float y2) {
  pen_pass_on(kHorizonStage, x1, y1, x2, y2);
}

void start_plane_projection() {
  PenStage stage;
  stage.project = project_stage;
  set_pen_stage(kProjectionStage, stage);
}

void end_plane_projection() { remove_pen_stage(kProjectionStage); }

void start_hidden_lines() {
  PenStage stage;
  stage.segment = horizon_stage;
  set_pen_stage(kHorizonStage, stage);
}

void end_hidden_lines() { remove_pen_stage(kHorizonStage); }

}  // namespace veltra
