// Where the screen devices put their plot windows.
#pragma once

#include <string>

#include "drivers/raster.h"
#include "platform/platform.h"

namespace veltra {

// The client area of a plot window, in display pixels.
struct WindowGeometry {
  int x, y, width, height;
};

// The window of device code (75 to 80) for a page of the given size:
// landscape pages two thirds of the display wide (80: the whole width),
// portrait pages two thirds high (80: the whole height), placed by code.
WindowGeometry window_geometry(int code, int page_width, int page_height,
                               const platform::ScreenSurvey& survey);
// The window slot of a device code: 76 to 79 have their own, the others 0.
int window_slot(int code);

// The screen's image file: the header "!Bitmap VELTRA WIN  " and the
// bitmap in the table's colours, 32 bits per pixel.
ImageResult write_screen_image_file(const RasterSurface& r, const Palette& palette,
                                    std::string& name);
// Reads an own image file of any of the devices into a screen's bitmap:
// 0 when done, else the bitmap is unchanged and a warning was given.
int read_screen_image_file(RasterSurface& r, const Palette& palette, const char* name);

}  // namespace veltra
