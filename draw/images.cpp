// The image routines: direct pixel access to the bitmap of the device
// (the raster devices, and a screen that offers one), image files of it
// and read into it, the image mode and the raster size of later runs.
#include <algorithm>
#include <cstring>
#include <string>

#include "draw/device.h"
#include "draw/image_state.h"
#include "draw/pen.h"
#include "drivers/raster.h"
#include "drivers/screen.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "kernel/subsystem.h"
#include "veltra.h"

namespace veltra {

const ContextSlot<ImageState> image_state_slot;

namespace {

void fresh_image_state() { image_state() = ImageState{}; }

}  // namespace

void register_image_routines() { register_step(Phase::Fresh, kOrderFresh, fresh_image_state); }

}  // namespace veltra

using namespace veltra;

namespace {

constexpr int kLargestRasterSide = 32767;

// Whether the image mode is on; warns when it is not.
bool in_image_mode(const char* routine) {
  check_level(1, 3, routine);  // warns, and goes on
  if (image_state().image_mode) return true;
  warning(55);
  return false;
}

// The bitmap of the current device, if it has one.
RasterSurface* surface() { return device_surface(); }

bool image_device() {
  if (device_has(kImageAccess)) return true;
  warning(40);
  return false;
}

// The bitmap of the image routines; on a screen without pixel access
// there is none.
RasterSurface* image_ready() {
  if (RasterSurface* s = surface()) return s;
  warning(53);
  return nullptr;
}

// For the routines that write a file from the bitmap; draws what is
// pending first.
RasterSurface* writable_image(const char* routine) {
  if (check_level(1, 3, routine) || !image_device()) return nullptr;
  pen_flush();
  return image_ready();
}

Palette current_palette() { return {colour_state().table, &colour_state().table_number}; }

// Writes an image file from the bitmap, a new version when the name
// exists, and reports a failure with the name of the file it concerns.
template <typename Write>
void write_image(const char* routine, const char* name, Write write) {
  const RasterSurface* s = writable_image(routine);
  if (!s) return;
  std::string file = name ? name : "";
  report_image_result(write(*s, file), file.c_str());
}


// Writes a w x h block of source rows with its upper left corner at
// (x, y), clipped to the bitmap.
void write_block(const unsigned char* source, int x, int y, int w, int h) {
  RasterSurface* s = surface();
  if (!source || !s || w <= 0 || h <= 0) return;
  RasterSurface& r = *s;
  if (x >= r.width || y >= r.height) return;
  if ((long long)x + w <= 0 || (long long)y + h <= 0) return;
  const int skip = x < 0 ? -x : 0;
  const int first_column = x + skip;
  const int count = int(std::min<long long>((long long)w - skip, r.width - first_column));
  for (int row = std::max(0, -y); row < h && y + row < r.height; ++row)
    std::memcpy(r.at(first_column, y + row), source + size_t(row) * size_t(w) + size_t(skip),
                size_t(count));
}

// Copies a w x h block that lies wholly inside the bitmap.
void read_block(unsigned char* target, int x, int y, int w, int h) {
  RasterSurface* s = surface();
  if (!target || w <= 0 || h <= 0) return;
  if (!s || x < 0 || y < 0 || (long long)x + w > s->width || (long long)y + h > s->height) {
    warning(58);
    return;
  }
  for (int row = 0; row < h; ++row)
    std::memcpy(target + size_t(row) * size_t(w), s->at(x, y + row), size_t(w));
}

}  // namespace

extern "C" {

void imgini(void) {
  check_level(1, 3, "imgini");  // warns, and goes on
  ImageState& r = image_state();
  if (r.image_mode) {
    warning(54);
    return;
  }
  if (!device_has(kImageAccess)) {
    warning(40);
    return;
  }
  pen_flush();
  if (!surface()) {
    warning(53);  // this device offers no pixel access
    return;
  }
  r.image_mode = true;
}

void imgfin(void) {
  check_level(1, 3, "imgfin");  // warns, and goes on
  if (!image_state().image_mode) {
    warning(55);
    return;
  }
  image_state().image_mode = false;
  device_update();  // a window shows the pixels written
}

void wpixel(int x, int y, int colour) {
  if (!in_image_mode("wpixel")) return;
  RasterSurface* s = surface();
  if (s && s->inside(x, y)) *s->at(x, y) = (unsigned char)(((colour % 256) + 256) % 256);
}

void wpixls(const unsigned char* pixels, int x, int y, int w, int h) {
  if (in_image_mode("wpixls")) write_block(pixels, x, y, w, h);
}

void wpxrow(const unsigned char* pixels, int x, int y, int n) {
  if (in_image_mode("wpxrow")) write_block(pixels, x, y, n, 1);
}

void rpixel(int x, int y, int* colour) {
  if (!in_image_mode("rpixel")) return;
  RasterSurface* s = surface();
  if (!s || !s->inside(x, y)) {
    warning(58);
    return;
  }
  if (colour) *colour = *s->at(x, y);
}

void rpixls(unsigned char* pixels, int x, int y, int w, int h) {
  if (in_image_mode("rpixls")) read_block(pixels, x, y, w, h);
}

void rpxrow(unsigned char* pixels, int x, int y, int n) {
  if (in_image_mode("rpxrow")) read_block(pixels, x, y, n, 1);
}

void imgsiz(int width, int height) {
  if (check_level(0, 0, "imgsiz")) return;
  ImageState& r = image_state();
  if (width == 0 && height == 0) {
    r.chosen_width = r.chosen_height = 0;
    return;
  }
  if (check_range(width, 1, kLargestRasterSide) || check_range(height, 1, kLargestRasterSide))
    return;
  r.chosen_width = width;
  r.chosen_height = height;
}


void rpng(const char* name) {
  write_image("rpng", name, [](const RasterSurface& s, std::string& file) {
    return write_png_file(s, current_palette(), file, image_state().scratch_limit);
  });
}

void rppm(const char* name) {
  write_image("rppm", name, [](const RasterSurface& s, std::string& file) {
    return write_ppm_file(s, current_palette(), file, image_state().scratch_limit);
  });
}

void rtiff(const char* name) {
  write_image("rtiff", name, [](const RasterSurface& s, std::string& file) {
    return write_tiff_file(s, current_palette(), file);
  });
}

void rimage(const char* name) {
  write_image("rimage", name, [](const RasterSurface& s, std::string& file) {
    return device_has(kWindow) ? write_screen_image_file(s, current_palette(), file)
                               : write_own_image_file(s, file);
  });
}

void wimage(const char* name) {
  if (check_level(1, 3, "wimage") || !image_device()) return;
  RasterSurface* s = image_ready();
  if (!s) return;
  if (device_has(kWindow))
    read_screen_image_file(*s, current_palette(), name ? name : "");
  else
    read_own_image_file(*s, name ? name : "", image_state().scratch_limit);
}

}  // extern "C"
