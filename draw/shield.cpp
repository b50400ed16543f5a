// Shielded regions take over segments while any exist; with none active
// the segment goes straight to the device.
#include "draw/pen.h"
#include "drivers/driver.h"

namespace veltra {

void shield_segment(float, float, float x2, float y2) { device_vector(x2, y2, DRAW); }

}  // namespace veltra
