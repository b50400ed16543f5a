// The map subsystem's state: its part of the default step and its fresh
// state.
#include "kernel/subsystem.h"
#include "maps/projection.h"

namespace veltra {

namespace {

void map_defaults() { map_state() = MapState{}; }

}  // namespace

void register_map_subsystem() {
  register_step(Phase::Defaults, kOrderMaps, map_defaults);
  register_step(Phase::Fresh, kOrderFresh, map_defaults);
}

}  // namespace veltra
