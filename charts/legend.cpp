// Legends of curves.
#include "charts/axes.h"
#include "kernel/state.h"

namespace veltra {

void legend_defaults() {}

}  // namespace veltra
