// The one interface every output device implements. Vectors arrive in
// device coordinates (already scaled and oriented by device_vector);
// areas, characters and triangles arrive in plot coordinates with the
// origin offset applied, and the driver maps them with to_device().
#pragma once

#include <functional>
#include <memory>

namespace veltra {

enum Opcode { DRAW = 2, MOVE = 3, CLOSE_FILL = 5, FLUSH = 999 };

class Driver {
 public:
  virtual ~Driver() = default;
  // Writes the device header; the output file, if any, is open.
  virtual void open() {}
  // One point of a polyline, or FLUSH / CLOSE_FILL.
  virtual void vector(float x, float y, int opcode) {}
  // A MOVE to the first device point and DRAWs to the others.
  virtual void polyline(const float* x, const float* y, int n) {
    vector(x[0], y[0], MOVE);
    for (int i = 1; i < n; ++i) vector(x[i], y[i], DRAW);
  }
  // Makes colour table entry index (0..255) current; pen_state.device_colour
  // still holds the previous index, so a driver can skip repeats.
  virtual void set_colour(int index) {}
  // Fills a clamped axis-parallel rectangle. The default draws it with
  // horizontal strokes, as the line devices do.
  virtual void fill_rect(float x1, float y1, float x2, float y2, int index);
  // Solid native polygon fill of the caller's points (the driver adds
  // the origin offset); called only when fills_natively().
  virtual bool fills_natively() const { return false; }
  virtual void fill_polygon(const float* x, const float* y, int n) {}
  // Hardware-font character at a plot point: the middle of the character
  // on the base line for PostScript, its base-line start for PDF.
  virtual void character(int code, float x, float y, float angle) {}
  // Filled triangle in the current colour.
  virtual void triangle(const float* x, const float* y) {}
  virtual void erase() {}
  // Copies a backing bitmap to the window (screen devices).
  virtual void update() {}
  // Writes the trailer; returns whether a file was written.
  virtual bool close() { return false; }
};

using DriverFactory = std::function<std::unique_ptr<Driver>(int code)>;

// The 35 standard PostScript fonts, shared by the PostScript and PDF drivers.
const char* standard_font_name(int index);
int standard_font_index(const char* name);  // -1 when not a standard font

// The driver serving a device code, chosen by the code ranges.
std::unique_ptr<Driver> make_driver(int code);

}  // namespace veltra
