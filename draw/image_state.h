// Settings of the image routines that outlive a plot run: the image mode,
// the raster size chosen for later runs and the bound on the image
// routines' scratch memory. The device layer hands the raster size to the
// drivers in their context, and the image routines hand the bound to the
// image files they write.
#pragma once

#include "kernel/context.h"

#include <cstddef>
#include <cstdint>

namespace veltra {

struct ImageState {
  bool image_mode = false;  // between imgini and imgfin
  // Size chosen with imgsiz for later runs; 0 means the page-derived
  // default of 853 x 603 (landscape) or 603 x 853 (portrait).
  int chosen_width = 0, chosen_height = 0;
  // Scratch memory requests of the image routines above this many bytes
  // fail, so that the shortage paths can be exercised.
  size_t scratch_limit = SIZE_MAX;
};

extern const ContextSlot<ImageState> image_state_slot;
inline ImageState& image_state() { return image_state_slot.get(); }

}  // namespace veltra
