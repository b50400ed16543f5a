// The device table: one row per output device with everything the rest
// of the library may ask about a device. Code outside drivers/ asks the
// row's capabilities or family, never the device code.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "kernel/kernel.h"

namespace veltra {

class Driver;
class RasterSurface;
struct Palette;
enum class ImageResult;

// Which points a filled polygon covers.
enum class FillRule { EvenOdd, NonZero };

// How plot coordinates (y downwards) become device coordinates.
enum class Mapping {
  DownRounded, UpRounded, UpExact, TurnedRounded, TurnedExact, HpglTurned,
  DownExact,  // y downwards, unrounded: a device in plot coordinates
};

// How the run's output file comes about.
enum class FileKind {
  None,           // a window, or nothing at all
  TextRecords,    // 80-column text records, opened at velini
  BinaryRecords,  // 80-byte binary records, opened at velini
  BinaryFile,     // a file of the driver's own format, opened at velini
  ImageAtEnd,     // named at velini, written by the driver at velfin
};

enum class Family {
  Screen, Terminal, LineMetafile, Cgm, WindowsMetafile, Prescribe, Hpgl, PostScript, Pdf,
  Raster, Applet, Svg,
};

// What a device can do or how it looks.
enum Capability : unsigned {
  kWindow = 1u << 0,              // a window: sized when it opens, waits at the end
  kNativeRectFill = 1u << 1,      // fills rectangles itself
  kNativePolygonFill = 1u << 2,   // fills solid polygons itself
  kNativeTriangles = 1u << 3,     // fills triangles itself
  kPostScriptFonts = 1u << 4,     // hardware fonts: the standard PostScript fonts
  kWindowFonts = 1u << 5,         // hardware fonts: fonts of the window system
  kTextAnchoredMiddle = 1u << 6,  // hardware characters placed by their middle, on a turned sheet
  kPaperColours = 1u << 7,        // draws on white: every colour table's foreground is dark
  kWhiteIsIndexZero = 1u << 8,    // the named colour white is the dark index 0 for the tables
                                  // that run from black to white
  kReversible = 1u << 9,          // reversed colours swap entry 0 with the foreground
  kWhiteBackgroundByDefault = 1u << 10,  // the automatic screen mode is reversed colours
  kSmallColourTableOnly = 1u << 11,      // every colour table is the small one
  kMonochrome = 1u << 12,         // black and white only
  kFineHatching = 1u << 13,       // fine hatch lines in place of solid lines
  kImageAccess = 1u << 14,        // the image routines accept it (pixels may still be missing)
  kRectFillInOrder = 1u << 15,    // a rectangle waits for the pending polyline; without it,
                                  // the rectangle is written at once and the lines after it
  kZBuffer = 1u << 16,            // coloured surfaces are hidden by a z-buffer over its
                                  // bitmap; without it, by the painter's list of polygons
  kOverlappingCells = 1u << 17,   // the cells of a colour plot are one unit larger than
                                  // their spacing, so that neighbours overlap
  kSeparateBands = 1u << 18,      // the bands of a colour bar share no boundary row
  kGreyEmblemExtremes = 1u << 19, // under the grey colour tables the emblem is drawn in
                                  // entry 255 on no background
  kRectFillToCorner = 1u << 20,  // a rectangle ends exactly at its second corner; without
                                  // it, it covers that corner's plot unit too
};

// What the scale of a device depends on.
struct ScaleInput {
  int page_width, page_height;  // plot units
  float scale_factor;           // the caller's scale factor
  int window_width, window_height;  // the screen's client area, once open
  int raster_width, raster_height;  // the raster devices' bitmap
};

struct DeviceRow;
using ScaleRule = float (*)(const DeviceRow&, const ScaleInput&);
// Writes the run's bitmap as the image file name (a new version when it
// exists) with the palette's colours and at most scratch_limit bytes of
// scratch memory; the bitmap may be released by it.
using ImageWriter = ImageResult (*)(RasterSurface& bitmap, const Palette& palette,
                                    std::string& name, size_t scratch_limit);

struct DeviceRow {
  const char* keyword;  // as metafl knows it, blank-padded to four characters
  int code;
  const char* extension;  // of the default file name veltra.<extension>
  FileKind file;
  Family family;
  Mapping portrait, landscape;
  FillRule polygon_rule;  // of the device's own polygon fills
  ScaleRule scale;  // device units per plot unit
  unsigned capabilities;
  std::unique_ptr<Driver> (*make_driver)(const DeviceRow&);
  float text_scale;  // hardware-font size per plot unit; 0: the device scale
  ImageWriter write_image = nullptr;  // raster devices: the file written at the end of the run

  bool has(Capability c) const { return (capabilities & c) != 0; }
  Mapping mapping(bool portrait_page) const { return portrait_page ? portrait : landscape; }
};

// The row of a metafl keyword (upper-cased, unpadded), or nullptr.
const DeviceRow* device_by_keyword(const std::string& key);
// The row of a device code as stored by metafl; the default device for 0.
const DeviceRow& device_by_code(int code);
const DeviceRow& default_device();

// The natural scale of a device fitted to an area of w x h pixels.
float fit_area(const ScaleInput& in, float w, float h);
// Applet area of a page.
inline int applet_width(int page_width, int page_height) {
  return page_height < page_width ? 853 : 603;
}
inline int applet_height(int page_width, int page_height) {
  return page_height < page_width ? 603 : 853;
}

// Device coordinates of a plot point under mapping M; the page height
// and width turn the page where the mapping asks for it. One definition
// serves the single points and the tight polyline loops.
template <Mapping M>
inline void map_point_as(float s, float page_w, float page_h, float x, float y, float* dx,
                         float* dy) {
  if constexpr (M == Mapping::DownRounded) {
    *dx = float(nint(x * s)), *dy = float(nint(y * s));
  } else if constexpr (M == Mapping::UpRounded) {
    *dx = float(nint(x * s)), *dy = float(nint((page_h - y) * s));
  } else if constexpr (M == Mapping::UpExact) {
    *dx = x * s, *dy = (page_h - y) * s;
  } else if constexpr (M == Mapping::TurnedRounded) {
    *dx = float(nint(y * s)), *dy = float(nint(x * s));
  } else if constexpr (M == Mapping::TurnedExact) {
    *dx = y * s, *dy = x * s;
  } else if constexpr (M == Mapping::DownExact) {
    *dx = x * s, *dy = y * s;
  } else {
    *dx = float(nint((page_h - y) * s)), *dy = float(nint((page_w - x) * s));
  }
}

// Calls f with the mapping as a compile-time constant; always inlined, so
// that a loop in f is compiled for the caller's processor variants too.
template <typename F>
[[gnu::always_inline]] inline void with_mapping(Mapping m, F f) {
  switch (m) {
    case Mapping::DownRounded: return f(std::integral_constant<Mapping, Mapping::DownRounded>{});
    case Mapping::UpRounded: return f(std::integral_constant<Mapping, Mapping::UpRounded>{});
    case Mapping::UpExact: return f(std::integral_constant<Mapping, Mapping::UpExact>{});
    case Mapping::TurnedRounded: return f(std::integral_constant<Mapping, Mapping::TurnedRounded>{});
    case Mapping::TurnedExact: return f(std::integral_constant<Mapping, Mapping::TurnedExact>{});
    case Mapping::HpglTurned: return f(std::integral_constant<Mapping, Mapping::HpglTurned>{});
    case Mapping::DownExact: return f(std::integral_constant<Mapping, Mapping::DownExact>{});
  }
  __builtin_unreachable();  // every mapping is a case
}

inline void map_point(Mapping m, float s, float page_w, float page_h, float x, float y, float* dx,
                      float* dy) {
  with_mapping(m, [&](auto k) { map_point_as<k.value>(s, page_w, page_h, x, y, dx, dy); });
}

}  // namespace veltra
