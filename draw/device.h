// The device layer: the end of the pen pipeline. It opens the run's
// device from its row of the device table, maps points to device units,
// hands shapes to the driver or does what the device cannot do itself,
// and closes the device at the end of the run.
#pragma once

#include "kernel/context.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "drivers/device_table.h"
#include "drivers/driver.h"

namespace veltra {

using DriverFactory = std::function<std::unique_ptr<Driver>(const DeviceRow&)>;

struct ActiveDevice {
  const DeviceRow* row = &default_device();  // of the current or last run
  std::unique_ptr<Driver> driver;
  DriverContext context;
  // Replaces the row's driver when set (tests record the primitives).
  DriverFactory factory;
  std::vector<float> polygon;      // a polygon with the origin offset, reused
};

extern const ContextSlot<ActiveDevice> active_device_slot;
inline ActiveDevice& active_device() { return active_device_slot.get(); }

// What the current device is and can do.
inline const DeviceRow& device_row() { return *active_device().row; }
inline bool device_has(Capability c) { return active_device().row->has(c); }
inline float device_scale() { return active_device().context.scale; }
// The scale of hardware-font sizes.
inline float device_text_scale() {
  const float s = active_device().row->text_scale;
  return s > 0 ? s : active_device().context.scale;
}
// Raster bitmap size of the current page.
int raster_width();
int raster_height();

// Device primitives.
void device_vector(float x, float y, int opcode);
// A MOVE to the first point and DRAWs to the others, as device_vector
// would send them one by one; n is at most kPenCapacity.
void device_polyline(const float* x, const float* y, int n);
// device_polyline when every point lies inside the rectangle (NaN does
// not); false, with nothing sent or counted, when one does not. The test
// is made in the mapping loop, so that the points are read once.
bool device_polyline_inside(const float* x, const float* y, int n, float xmin, float ymin,
                            float xmax, float ymax);
// The same for points that continue the device's current line: DRAWs
// from it through each point, as device_vector would send them.
bool device_polyline_continued_inside(const float* x, const float* y, int n, float xmin,
                                      float ymin, float xmax, float ymax);
void device_set_colour(int index);
void device_fill_rect(int x1, int y1, int x2, int y2, int index);
void device_fill_polygon(const float* x, const float* y, int n);
// A triangle in plot coordinates with the origin offset applied, in the
// colours of its corners when colours is given, else the current colour.
// abutting: one of a mesh of triangles sharing edges (see Driver).
void device_fill_triangle(const float* x, const float* y, const int* colours, bool abutting = false);
// A hardware-font character whose base line starts at (x, y), width plot
// units wide, at the text angle given in degrees and by its sine and
// cosine; slant and ratio shape the glyph as they shape stroke glyphs.
struct HardwareGlyph {
  int code;
  float x, y, width;
  float angle, cos_a, sin_a;
  int font, height;
  float slant = 0;  // x shift per unit of height above the base line
  float ratio = 1;  // width ratio of the glyph
};
void device_character(const HardwareGlyph& glyph);
void device_select_font(int font, int height, bool define);
// A window font of face name, cell_height device units high, at angle
// degrees; fills widths (codes 32..177, tenths of device units). False
// when the device cannot make it.
bool device_window_font(const char* name, int cell_height, int angle, std::int16_t* widths);
void device_erase();
void device_update();
RasterSurface* device_surface();
// The device's bitmap as the layers above the drawing layer write into it
// (the z-buffer): one colour index per pixel, row y stride bytes after row
// y - 1. Empty when the device has no bitmap.
struct DevicePixels {
  unsigned char* pixels = nullptr;
  std::ptrdiff_t stride = 0;
  int width = 0, height = 0;
  explicit operator bool() const { return pixels != nullptr; }
  unsigned char* at(int x, int y) const { return pixels + std::ptrdiff_t(y) * stride + x; }
};
DevicePixels device_pixels();
void to_device(float x, float y, float* dx, float* dy);

}  // namespace veltra
