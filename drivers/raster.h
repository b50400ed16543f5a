// The bitmap of the raster devices, and the image files written from it
// and read into it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

#include "drivers/driver.h"

namespace veltra {

struct FreeDeleter {
  void operator()(unsigned char* p) const { std::free(p); }
};

// One colour index per pixel, row 0 at the top, rows padded to a multiple
// of 4 bytes. Drawing uses the current pixel value and is clipped to the
// bitmap; lines include both end points, rectangles both corners.
class RasterSurface {
 public:
  // All pixels 0; false when the memory is not there.
  bool allocate(int width, int height);
  void release();
  bool inside(long long x, long long y) const {
    return pixels && x >= 0 && y >= 0 && x < width && y < height;
  }
  unsigned char* at(int x, int y) { return pixels.get() + size_t(y) * size_t(row_length) + size_t(x); }
  const unsigned char* row(int y) const { return pixels.get() + size_t(y) * size_t(row_length); }

  void line(int x1, int y1, int x2, int y2);
  // A polyline in device coordinates; its first pixel is set too.
  void polyline(const float* x, const float* y, int n);
  void fill_rect(int x1, int y1, int x2, int y2, unsigned char value);
  // A triangle in device coordinates.
  void fill_triangle(const float* dx, const float* dy);
  void erase();

  int width = 0, height = 0, row_length = 0;
  std::unique_ptr<unsigned char[], FreeDeleter> pixels;
  // Bytes at pixels: one more per row than the rows take, so that the PNG
  // rows (a filter byte before each row) can be laid out in place.
  size_t capacity = 0;
  unsigned char pixel_value = 0;  // colour index for drawing
  int last_x = 0, last_y = 0;     // device point of the last MOVE or DRAW
};

// A driver that draws into a bitmap: the raster devices and the screens,
// which thereby draw the same pixels for the same page.
class BitmapDriver : public Driver {
 public:
  void vector(float x, float y, int opcode) override;
  void polyline(const float* x, const float* y, int n) override { surface_.polyline(x, y, n); }
  void set_colour(int index) override { surface_.pixel_value = (unsigned char)index; }
  void fill_rect(float x1, float y1, float x2, float y2, int index) override;
  void fill_triangle(const float* x, const float* y, const int* colours, bool abutting) override;
  RasterSurface* surface() override { return surface_.pixels ? &surface_ : nullptr; }
  void erase() override { surface_.erase(); }

 protected:
  RasterSurface surface_;
};

// How writing an image file went; the caller reports a failure.
enum class ImageResult { Written, FileFailed, NoMemory, ZlibError };

// Image files of a bitmap with the palette's colours, each a new file
// created under the file policy: name becomes the version written. The
// scratch memory of the PNG and PPM writers is bounded by scratch_limit
// bytes (the image routines' setting), beyond which they fail with
// NoMemory.
ImageResult write_png_file(const RasterSurface& s, const Palette& palette, std::string& name,
                           size_t scratch_limit);
// write_png_file for a bitmap that is released after it: the compressor's
// rows are laid out in the bitmap's own memory instead of a copy.
ImageResult write_png_file_releasing(RasterSurface& s, const Palette& palette, std::string& name,
                                     size_t scratch_limit);
ImageResult write_tiff_file(const RasterSurface& s, const Palette& palette, std::string& name);
ImageResult write_ppm_file(const RasterSurface& s, const Palette& palette, std::string& name,
                           size_t scratch_limit);
ImageResult write_own_image_file(const RasterSurface& s, std::string& name);
// Reports a failed image file as a warning: 36 with the name, 51 for
// memory, 101 for the compressor.
void report_image_result(ImageResult result, const char* name);
// Reads an own-format image into the bitmap through a copy of at most
// scratch_limit bytes: 0 when done, else the bitmap is unchanged and a
// warning was given.
int read_own_image_file(RasterSurface& s, const char* name, size_t scratch_limit);

}  // namespace veltra
