// Stages of the 3-D subsystem in the pen pipeline: the plane projection
// and the hidden-line horizon. Surfaces start them while they draw and
// end them afterwards.
#pragma once

#include "kernel/context.h"

#include <cstdint>
#include <vector>

namespace veltra {

// The floating horizon: per page column the highest (largest) and the
// lowest plot y drawn so far.
struct HorizonState {
  std::vector<std::int16_t> highest, lowest;
  bool update = false;  // drawn pieces raise the horizon (while surmat draws)
  // For a surface that goes on shielding later drawing: per column the
  // highest and lowest pixel its lines pass through, ends included. The
  // horizon leaves out the ends of lines so that lines meeting there stay
  // whole; a shield must not have those gaps.
  bool cover = false;
  std::vector<std::int16_t> cover_highest, cover_lowest;
  // The last pixel of the last segment, raised when a segment continues
  // from it.
  bool pending = false;
  int pending_x = 0, pending_y = 0;
  // The move to the hidden end of the last segment, not yet sent: the
  // device pen belongs there when the next segment starts from it.
  bool move_pending = false;
  float move_x = 0, move_y = 0;
};

extern const ContextSlot<HorizonState> horizon_state_slot;
inline HorizonState& horizon_state() { return horizon_state_slot.get(); }

// The projection of a plot point onto the current 3-D plane.
void plane_project(float* x, float* y);
// Draws the visible pieces of a segment starting at the device pen, by
// the horizon of the lines drawn so far, and leaves the pen at (x2, y2).
void horizon_segment(float x1, float y1, float x2, float y2);
// Every column back to nothing drawn, for the page width; false, with
// warning 53, when the memory is not there.
bool horizon_reset();
// Widens every column of the horizon to what the lines drawn since the
// reset cover (with `cover` on), so that later drawing is hidden wherever
// the surface lies.
void horizon_close_cover();

void start_plane_projection();
void end_plane_projection();
void start_hidden_lines();
void end_hidden_lines();

}  // namespace veltra
