// The font module: faces found with fontconfig, sized, turned and
// rendered with FreeType. Cells are sized as window fonts are, by ascent
// plus descent; characters are rendered one bit per pixel, so that they
// take exactly the colour index of the bitmap they go into.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/font_backend.h"

namespace veltra::platform {

namespace {

// Turns a family name, style, cell height and angle into an open face. The exported entry point
// hands out one shared engine, which asks fontconfig for a file and face index, opens and sizes
// that face, and passes it to a font object that releases it. Sizing must come first, because the
// font's constructor reads the scaled metrics. Measuring and rendering both load into the face's
// single glyph slot.
class FreeTypeFont final : public WindowFont {
 public:
  FreeTypeFont(FT_Face face, int angle) : face_(face) {
    const double radians = angle * 3.14159265358979 / 180.0;
    const FT_Fixed c = FT_Fixed(std::lround(std::cos(radians) * 65536.0));
    const FT_Fixed s = FT_Fixed(std::lround(std::sin(radians) * 65536.0));
    // A 16.16 fixed-point rotation with y upwards: at 90 degrees c is 0 and s is 65536, so (x, y)
    // goes to (-y, x).
    FT_Matrix turn = {c, -s, s, c};
    FT_Set_Transform(face_, &turn, nullptr);
    const FT_Size_Metrics& m = face_->size->metrics;
    ascent_ = int(m.ascender >> 6);
    // Metrics are in 1/64 pixel and the descender is negative: 960 and -256 give 1216 >> 6 = 19,
    // and at 16 pixels per em the internal leading is 3.
    const int cell = int((m.ascender - m.descender) >> 6);
    const int internal = cell - int(m.y_ppem);
    const int external = int((m.height - (m.ascender - m.descender)) >> 6);
    leading_ = std::max(internal, 0) + std::max(external, 0);
  }
  ~FreeTypeFont() override { FT_Done_Face(face_); }

  int ascent() const override { return ascent_; }
  int leading() const override { return leading_; }

  double advance(unsigned code) override {
    // Ignoring the transform keeps the advance along x at any angle; a failed load counts as no
    // width.
    if (FT_Load_Char(face_, code, FT_LOAD_DEFAULT | FT_LOAD_IGNORE_TRANSFORM)) return 0;
    return double(face_->glyph->advance.x) / 64.0;
  }

  bool render(unsigned code, GlyphBitmap* out) override {
    if (FT_Load_Char(face_, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
      return false;
    const FT_GlyphSlot g = face_->glyph;
    // A bitmap embedded in the face can have another depth, and its rows would be misread as
    // single bits.
    if (g->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    *out = {g->bitmap_left, g->bitmap_top, int(g->bitmap.width), int(g->bitmap.rows),
            g->bitmap.pitch, g->bitmap.buffer};
    return true;
  }

 private:
  FT_Face face_;
  int ascent_ = 0, leading_ = 0;
};

class FreeTypeEngine final : public FontEngine {
 public:
  FreeTypeEngine() {
    if (FT_Init_FreeType(&library_)) library_ = nullptr;
    config_ = FcInitLoadConfigAndFonts();
  }

  WindowFont* open(const char* family, bool bold, bool italic, int cell_height,
                   int angle) override {
    if (!library_ || !config_ || cell_height <= 0) return nullptr;
    std::string file;
    int index = 0;
    if (!match(family, bold, italic, &file, &index)) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.c_str(), index, &face)) return nullptr;
    // With zero resolutions the height is in 1/64 pixel, so a cell of 20 pixels asks for 1280.
    FT_Size_RequestRec request = {FT_SIZE_REQUEST_TYPE_CELL, 0, FT_Long(cell_height) * 64, 0, 0};
    // Fontconfig returns its nearest match, so scalability is still checked here; no font object
    // owns the face yet, hence the explicit release.
    if (!FT_IS_SCALABLE(face) || FT_Request_Size(face, &request)) {
      FT_Done_Face(face);
      return nullptr;
    }
    return new FreeTypeFont(face, angle);
  }

 private:
  bool match(const char* family, bool bold, bool italic, std::string* file, int* index) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return false;
    FcChar8* path = nullptr;
    const bool ok = FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path;
    // The path belongs to the found pattern, so it is copied before that is destroyed.
    if (ok) *file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(found, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    FcPatternDestroy(found);
    return ok;
  }

  FT_Library library_ = nullptr;
  FcConfig* config_ = nullptr;
};

}  // namespace

}  // namespace veltra::platform

extern "C" __attribute__((visibility("default"))) void* veltra_module_interface(const char* name,
                                                                                 int abi) {
  using veltra::platform::FontEngine;
  // Checked before the engine is made, so a caller built for another interface version gets
  // nullptr and starts neither library.
  if (std::strcmp(name, "fonts") != 0 || abi != veltra::platform::kFontAbi) return nullptr;
  static FontEngine* engine = new veltra::platform::FreeTypeEngine;  // lives to the end
  return engine;
}
