// Stages of the pen pipeline. A flushed polyline passes them in slot
// order on its way to the device:
//   projection   maps each point as it is stored (the 3-D plane, maps);
//   clipping     keeps what lies inside the window; an empty slot clips
//                to the window rectangle;
//   hidden lines and shielding (occlusion) leave hidden pieces out;
//   device       device_vector / device_polyline.
// A subsystem fills its slot while it is active and empties it afterwards.
// With every slot empty and every point of a flush inside the window
// rectangle, the polyline reaches the device in one device_polyline call.
//
// Contracts of the stage functions:
//   project(context, &x, &y)  replaces the point by its image.
//   outside(context, x, y)    whether the point lies outside the window.
//   segment(context, x1, y1, x2, y2)
//     clipping: the segment from the previous to the current point of a
//       polyline that is, or was, outside. The stage sends a MOVE to the
//       device where the visible part starts away from the device pen and
//       hands the visible part on with pen_pass_on.
//     occlusion: a visible segment starting at the device pen. The stage
//       leaves the device pen at (x2, y2): visible pieces go on with
//       pen_pass_on, hidden ones become MOVEs.
// Filling or emptying a slot does not flush: points already pending meet
// the clipping and occlusion stages of the time of the flush, and carry
// the projection of the time they were stored. Callers flush first where
// that matters.
#pragma once

#include "draw/draw_state.h"
#include "kernel/state.h"

namespace veltra {

using PenStage = PenState::Stage;
using PenStageSlot = PenState::StageSlot;
using enum PenState::StageSlot;

// Puts stage into the slot, replacing what was there; an empty stage
// empties the slot.
inline void set_pen_stage(PenStageSlot slot, const PenStage& stage) {
  pen_state().stages.slot[slot] = stage;
}
inline void remove_pen_stage(PenStageSlot slot) { pen_state().stages.slot[slot] = PenStage{}; }
inline const PenStage& pen_stage(PenStageSlot slot) { return pen_state().stages.slot[slot]; }

// Whether the slot holds a stage: "are points projected", "is there a
// clipping stage other than the window rectangle", "are shields active".
inline bool pen_stage_active(PenStageSlot slot) {
  const PenStage& s = pen_state().stages.slot[slot];
  return slot == kProjectionStage ? s.project != nullptr : s.segment != nullptr;
}

// The point through the projection stage, if there is one.
inline void pen_project(const PenState& pen, float* x, float* y) {
  const PenStage& s = pen.stages.slot[kProjectionStage];
  if (s.project) s.project(s.context, x, y);
}
inline void pen_project(float* x, float* y) { pen_project(pen_state(), x, y); }

// Hands a segment starting at the device pen to the first occupied
// occlusion slot after from, or draws it on the device.
void pen_pass_on(PenStageSlot from, float x1, float y1, float x2, float y2);

// Fills a slot for the lifetime of the scope and puts the previous stage
// back afterwards, so that uses of one slot nest.
class PenStageScope {
 public:
  PenStageScope(PenStageSlot slot, const PenStage& stage)
      : slot_(slot), previous_(pen_stage(slot)) {
    set_pen_stage(slot, stage);
  }
  ~PenStageScope() { set_pen_stage(slot_, previous_); }
  PenStageScope(const PenStageScope&) = delete;
  PenStageScope& operator=(const PenStageScope&) = delete;

 private:
  PenStageSlot slot_;
  PenStage previous_;
};

// The circle window: a clipping stage that keeps what lies within r of
// (x, y). With drop_chords, segments whose ends both lie outside are left
// out even where they cross the circle (azimuthal maps); otherwise their
// chord is drawn. Emptying the clipping slot (remove_pen_stage) goes back
// to the window rectangle.
void set_circle_window(float x, float y, float r, bool drop_chords);

}  // namespace veltra
