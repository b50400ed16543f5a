// The contract between the device layer (draw/device.cpp) and the output
// drivers. A driver gets a context when the run opens it, owns its output
// from then on, and reports at the close whether its file was written. It
// never calls back into the pen pipeline, the colour routines or the text
// routines: everything it needs arrives as an operation or in the context.
//
// Lines arrive in device coordinates, already mapped by the device layer;
// areas, characters and triangles arrive in plot coordinates with the
// origin offset applied, and the driver maps them with ctx.to_device().
// Operations a device lacks (see its capabilities in the device table)
// are done by the core instead: rectangles and polygons as hatch strokes,
// hardware text as stroke fonts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "drivers/device_table.h"
#include "kernel/record.h"

namespace veltra {

class BinaryFile;
class RasterSurface;
struct DeflateScratch;

enum Opcode { DRAW = 2, MOVE = 3, CLOSE_FILL = 5, FLUSH = 999 };

// The live colour table: 256 packed RGB entries, and the number of the
// predefined table it was made from (0 is the small table of 9 colours,
// 7 the VGA table of 16).
struct Palette {
  const unsigned* rgb = nullptr;
  const int* table_number = nullptr;
  unsigned operator[](int index) const { return rgb[index]; }
  // Entries an image palette needs for this table.
  int standard_entries() const {
    const int t = table_number ? *table_number : -1;
    return t == 0 ? 9 : (t == 7 ? 16 : 256);
  }
};

struct DriverContext {
  const DeviceRow* row = nullptr;
  int page_width = 0, page_height = 0;  // plot units
  Mapping mapping = Mapping::DownRounded;
  float scale = 1.0f;         // device units per plot unit; a window's is set after open()
  float scale_factor = 1.0f;  // the caller's scale factor
  int screen_mode = 0;        // of this run: 2 is reversed colours, a white background
  Palette palette;
  std::string* output_name = nullptr;  // the versioned name; a driver may version it again
  DeflateScratch* deflate_scratch = nullptr;  // zlib's memory, kept between runs
  int raster_width = 0, raster_height = 0;    // bitmap size of the raster devices
  // Bound on the scratch memory of the image file a raster device writes
  // at close(); the device layer sets it before the close.
  size_t image_scratch_limit = SIZE_MAX;
  int window_width = 0, window_height = 0;    // set by a window's open()
  int display_depth = 0;                      // bits per pixel of a window's display
  // The output opened for the driver by the file kind of its row; the
  // driver takes it over in open().
  std::unique_ptr<RecordFile> records;
  std::unique_ptr<BinaryFile> file;

  bool portrait() const { return page_height >= page_width; }
  void to_device(float x, float y, float* dx, float* dy) const {
    map_point(mapping, scale, float(page_width), float(page_height), x, y, dx, dy);
  }
};

// A hardware-font character: its code, where its base line starts on
// the page (plot units; the middle of the character for devices that
// anchor text there), the angle in degrees and the font and height.
struct GlyphOp {
  int code;
  float x, y;
  float angle;
  int font;      // index of the standard font
  int height;    // character height in plot units
  // The glyph's own shape, applied by the font matrix: x grows by slant
  // per unit of height above the base line, and all x extents by ratio.
  float slant = 0;
  float ratio = 1;
  bool shaped() const { return slant != 0 || ratio != 1; }
};

// A hardware font chosen for the texts that follow.
struct FontOp {
  int font;     // index of the standard font
  int height;   // character height in plot units
  bool define;  // first selection: the font is set up, not only resized
};

// A window font chosen for the texts that follow (kWindowFonts).
struct WindowFontOp {
  const char* name;      // the face name given to winfnt
  int cell_height;       // ascent + descent in device units
  int angle;             // whole degrees, counter-clockwise
  std::int16_t* widths;  // filled when the font is made: the advance widths of the
                         // character codes 32..177 in tenths of device units
};

// How the close went.
enum class Outcome {
  Written,     // the run's file is complete
  Kept,        // the file is complete and stays, but is not a plot to name
  NotWritten,  // no file, or none because of a failure already reported
  FileFailed,  // a write or the close failed; the device layer reports it
};

class Driver {
 public:
  virtual ~Driver();
  // Writes the device header. ctx lives until after close().
  virtual void open(DriverContext& ctx) { ctx_ = &ctx; }
  // One point of a polyline in device coordinates, or FLUSH / CLOSE_FILL.
  virtual void vector(float x, float y, int opcode) {}
  // A MOVE to the first device point and DRAWs to the others.
  virtual void polyline(const float* x, const float* y, int n);
  // DRAWs from the current point through the n device points.
  virtual void polyline_continued(const float* x, const float* y, int n);
  // Makes colour table entry index (0..255) current.
  virtual void set_colour(int index) {}
  // kNativeRectFill: fills a clamped axis-parallel rectangle in colour
  // index; the current colour stays what it was.
  virtual void fill_rect(float x1, float y1, float x2, float y2, int index) {}
  // kNativePolygonFill: a solid polygon in the current colour, inside the
  // clipping window.
  virtual void fill_polygon(const float* x, const float* y, int n, FillRule rule) {}
  // kNativeTriangles: a filled triangle. The device is in the colour of
  // the first corner; a driver that shades may use the colours of all
  // three (nullptr: one colour). An abutting triangle is one of a mesh
  // that shares its edges: a vector driver strokes its outline in its
  // own colour too, so that the viewer's antialiasing of the common
  // edges shows no seams between the triangles.
  virtual void fill_triangle(const float* x, const float* y, const int* colours, bool abutting) {}
  // kPostScriptFonts, kWindowFonts: hardware text.
  virtual void select_font(const FontOp& font) {}
  virtual void character(const GlyphOp& glyph) {}
  // kWindowFonts: makes the font current; false when it cannot be made,
  // and the current font stays.
  virtual bool window_font(const WindowFontOp& font) { return false; }
  // The bitmap of devices that draw into one (image routines, raster files).
  virtual RasterSurface* surface() { return nullptr; }
  virtual void erase() {}
  // Shows what is drawn so far (windows).
  virtual void update() {}
  // Writes the trailer and closes the output.
  virtual Outcome close() { return Outcome::NotWritten; }

 protected:
  DriverContext* ctx_ = nullptr;
};

// A driver whose output is a file of 80-column records, taken over from
// the context at open() and closed at close().
class RecordDriver : public Driver {
 public:
  void open(DriverContext& ctx) override;
  Outcome close() override;

 protected:
  // Where the records go; a driver whose file could not be opened still
  // writes into one that is never flushed.
  RecordFile& out() { return *records_; }
  bool has_file() const { return records_->is_open(); }

 private:
  std::unique_ptr<RecordFile> records_;
};

// The 35 standard PostScript fonts, shared by the PostScript and PDF drivers.
const char* standard_font_name(int index);
int standard_font_index(const char* name);  // -1 when not a standard font

}  // namespace veltra
