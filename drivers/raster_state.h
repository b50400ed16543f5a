// State of the raster devices and the image routines that outlives a
// single driver call: the bitmap of one colour index per pixel, the
// drawing value, the image mode and the chosen raster size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace veltra {

struct FreeDeleter {
  void operator()(unsigned char* p) const { std::free(p); }
};

struct RasterState {
  // The bitmap: row 0 at the top, rows padded to a multiple of 4 bytes.
  // The raster devices own it from velini to velfin; a screen driver
  // that offers pixel access places its pixels here while the image
  // mode is on.
  int width = 0, height = 0, row_length = 0;
  std::unique_ptr<unsigned char[], FreeDeleter> pixels;
  unsigned char pixel_value = 0;  // colour index for drawing
  int last_x = 0, last_y = 0;     // device point of the last MOVE or DRAW
  bool image_mode = false;        // between imgini and imgfin
  // Size chosen with imgsiz for later runs; 0 means the page-derived
  // default of 853 x 603 (landscape) or 603 x 853 (portrait).
  int chosen_width = 0, chosen_height = 0;
  // Scratch memory requests of the image routines above this many bytes
  // fail, so that the shortage paths can be exercised.
  size_t scratch_limit = SIZE_MAX;
};

// Raster size of the current page in pixels; the device scale of the
// raster devices fits the page to it.
int raster_width();
int raster_height();

extern RasterState raster_state;

}  // namespace veltra
