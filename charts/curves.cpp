// Curves in 2-D axis systems.
#include "charts/axes.h"
#include "kernel/state.h"

namespace veltra {

void curve_defaults() {}
void reset_curve_counters() {}

}  // namespace veltra
