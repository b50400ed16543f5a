// State of the shielded regions: the blanking buffer with its region
// records, the automatic shielding switches and the surface flag.
#pragma once

#include "kernel/context.h"

#include <cstdint>

namespace veltra {

struct ShieldState {
  static constexpr int kWords = 1000;
  // Regions one after another: header (type 100 + owner 10 + hidden),
  // running number, then the type's data words in plot units.
  std::int16_t words[kWords] = {};
  int used = 0;          // words in use
  int regions = 0;       // regions stored, active or hidden
  int running = 0;       // number of the last region since the buffer was empty
  int user_regions = 0;  // regions of owner 0
  int owner = 0;         // owner code given to the regions being added
  bool automatic[6] = {};  // switches of the owners 1..5 (index 0 unused)
  // shlsur: the surface keeps hidden-line mode on afterwards.
  bool surface_keeps_hidden_lines = false;
  float previous_x = 0, previous_y = 0;  // last point of shielded_vector
  // Frames drawn around the caller's regions: their number, outwards when
  // positive, inwards when negative; set together with the axis frame.
  int frame = 1;
};

void shield_defaults();

extern const ContextSlot<ShieldState> shield_state_slot;
inline ShieldState& shield_state() { return shield_state_slot.get(); }

}  // namespace veltra
