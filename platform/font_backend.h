// The interface of the font module, libveltra_fonts.so: outline fonts
// found by face name, measured and rendered one character at a time,
// without a display, so that the screen devices draw window-font text
// into their bitmap and the Windows metafile measures it. The module is
// built from the same sources as the library; kFontAbi changes whenever
// this interface does.
#pragma once

namespace veltra::platform {

constexpr int kFontAbi = 1;
constexpr const char* kFontModuleFile = "libveltra_fonts.so";

// A rendered character: one bit per pixel, the first pixel of a row in
// the highest bit; left and top place the bitmap from the pen on the base
// line (top counts upwards).
struct GlyphBitmap {
  int left, top;
  int width, rows, pitch;
  const unsigned char* bits;  // valid until the next call on the font
};

class WindowFont {
 public:
  virtual ~WindowFont() = default;
  // Pixels of the cell above the base line, and the leading above the
  // letters (internal and external).
  virtual int ascent() const = 0;
  virtual int leading() const = 0;
  // The advance of a character (a Unicode code point) along an unturned
  // base line, in pixels.
  virtual double advance(unsigned code) = 0;
  // The character turned by the font's angle; false when it has none.
  virtual bool render(unsigned code, GlyphBitmap* out) = 0;
};

class FontEngine {
 public:
  virtual ~FontEngine() = default;
  // The best installed face for family with a cell (ascent + descent) of
  // cell_height pixels, turned angle degrees counter-clockwise; nullptr
  // when none can be opened. The caller deletes it.
  virtual WindowFont* open(const char* family, bool bold, bool italic, int cell_height,
                           int angle) = 0;
};

// The font module's engine, loaded on first use; nullptr when the module
// cannot be loaded.
FontEngine* font_engine();

}  // namespace veltra::platform
