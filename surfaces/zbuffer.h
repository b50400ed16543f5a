// Hidden surfaces of coloured patches: a z-buffer over the raster of the
// devices that draw into a bitmap, and a painter's list of polygons
// filled back to front for every other device.
#pragma once

#include "kernel/context.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "surfaces/box3d.h"

namespace veltra {

struct ZBufferState {
  std::unique_ptr<float[]> depth;  // one per pixel; 2.0 is farther than any point
  int width = 0, height = 0;
  bool in_use = false;
  bool opened_image_mode = false;  // zbfini started the pixel access itself
  bool swap_extremes = false;      // reversed screen colours with lighting: 0 and 255 exchanged
};

extern const ContextSlot<ZBufferState> zbuffer_state_slot;
inline ZBufferState& zbuffer_state() { return zbuffer_state_slot.get(); }

// Whether the device draws into a bitmap the z-buffer can cover.
bool zbuffer_device();
// zbfini and zbffin without the level check: 0 when done.
int start_zbuffer();
void end_zbuffer();

// A triangle of box points with a colour at each corner, and a line in
// one colour drawn over surfaces at the same depth. Triangles with a
// corner outside the box are left out.
void zbuffer_triangle(const Vec3 p[3], const int colour[3]);
void zbuffer_line(const Vec3& a, const Vec3& b, int colour);
// One span of a pixel row: depth and colour run linearly from the first
// column to the last; a pixel takes the colour where it is nearer than
// what the row holds.
void fill_span(float x1, float x2, int row, float colour1, float colour2, float depth1,
               float depth2);

// Polygons of 3 or 4 box points with a colour each, in plot coordinates
// rounded to 16 bits, drawn farthest first.
class PainterList {
 public:
  // Room for capacity polygons; false, with warning 53, when the memory
  // is not there.
  bool create(int vertices, long long capacity);
  // Adds the polygon unless a corner lies outside the box or the list is
  // full.
  void add(const Vec3* p, int colour);
  // Sorts by depth and fills every polygon back to front; with outlines
  // each is outlined in the outline colour.
  void draw(bool outlines, int outline_colour);
  void release();

 private:
  int vertices_ = 4;
  size_t capacity_ = 0, count_ = 0;
  std::vector<std::int16_t> xs_, ys_;
  std::vector<float> keys_;
  std::vector<std::uint8_t> colours_;
  std::vector<int> order_;
};

void zbuffer_defaults();
// Releases a z-buffer left in use at the end of the run.
void zbuffer_end_run();

}  // namespace veltra
