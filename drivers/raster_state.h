// State of the raster devices and the image routines that outlives a
// single driver call.
#pragma once

namespace veltra {

struct RasterState {};

}  // namespace veltra
