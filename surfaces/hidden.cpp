// Seams of the 3-D subsystem in the pen pipeline: the hidden-line horizon
// and the plane projection. Both are inactive until surfaces switch them
// on, and then pass points through unchanged.
#include "draw/pen.h"
#include "drivers/driver.h"

namespace veltra {

void horizon_segment(float, float, float x2, float y2) { device_vector(x2, y2, DRAW); }

void plane_project(float*, float*) {}

}  // namespace veltra
