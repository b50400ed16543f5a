// Lighting: the lights, the material and the colour of a lit point.
#include "surfaces/lighting.h"

namespace veltra {

LightingState lighting_state;

void resolve_light_positions() {}

void lighting_defaults() { lighting_state = LightingState{}; }

}  // namespace veltra
