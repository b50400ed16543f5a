// PostScript (POST 501 monochrome, PSCL 502 colour): a fixed prolog, then
// blank-separated drawing tokens on lines of at most 80 characters.
#include <algorithm>
#include <cstring>
#include <string>

#include "data/standard_fonts.h"
#include "drivers/driver.h"
#include "kernel/format.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

// Device units per plot unit, fixed: the prolog scales the page to its sheet.
constexpr float kPostScriptScale = 1.8571428f;
// The same factor as cm in the prolog. open needs it in C++ as well, because the bounding box is
// given in points and no procedure scales it.
constexpr double kPointsPerUnit = 0.14226378;
// A full path goes out as one u and 49 d points. Its last point is then kept as the first of the
// next path, so each further piece adds at most 49 new points.
constexpr int kPathCapacity = 50;

// Every procedure takes its operands off the stack in reverse, so the tokens must be written in
// the order opposite to the defs: x y w v r g b for e, where w and v are the opposite corner and
// not a size. Coordinates pass through cm and colour parts through rgb, so the driver writes plain
// integers for both. write_line has room for 159 characters, which each entry must fit with its
// newline.
const char* const kProlog[] = {
    "2 setlinecap 2 setlinejoin",
    "/cm {0.14226378 mul} def /rgb {255 div} def /lc 1 string def",
    "/u  { /y exch cm def /x exch cm def newpath  x y moveto } def",
    "/d  { /y exch cm def /x exch cm def x y lineto } def",
    "/p  { stroke } def",
    "/e { /b exch rgb def /g exch rgb def",
    " /r exch rgb def /v exch cm def /w exch cm def /y exch cm def",
    " /x exch cm def gsave r g b setrgbcolor newpath x y moveto",
    " w y lineto w v lineto x v lineto closepath fill grestore } def",
    "/f { /b exch rgb def /g exch rgb def",
    " /r exch rgb def r g b setrgbcolor } def",
    "/text { /c1 exch def /a exch def /y exch cm def /x exch cm def",
    " /Name exch def gsave x y moveto x y translate a rotate c1 0 gt",
    " { Name stringwidth 2 div neg exch 2 div neg exch rmoveto }",
    " {} ifelse Name show grestore } def /font { /h exch def",
    " /s exch def s findfont h scalefont setfont } def",
    "/c { /a exch def /y exch cm def /x exch cm def /i exch def",
    " gsave x y moveto x y translate a rotate lc 0 i put lc",
    " stringwidth 2 div neg exch 2 div neg exch rmoveto lc show",
    " grestore } def",
    "/sec { /b exch rgb def /g exch rgb def /r exch rgb def",
    " /a2 exch def /a exch def /r2 exch cm def /r1 exch cm def",
    " /y exch cm def /x exch cm def gsave r g b setrgbcolor newpath",
    " x y r1 a a2 arc x y r2 a2 a arcn closepath fill grestore } def",
    "/tri { /y3 exch cm def /x3 exch cm def /y2 exch cm def",
    " /x2 exch cm def /y1 exch cm def /x1 exch cm def",
    " gsave newpath x1 y1 moveto",
    " x2 y2 lineto x3 y3 lineto closepath fill grestore } def",
    "/Reencsmalldict 12 dict def",
    "/ReEncodeSmall",
    "{ Reencsmalldict begin",
    "  /NewCodesAndNames exch def",
    "  /NewFontName exch def",
    "  /BaseFontName exch def",
    "  /BaseFontDict",
    "  BaseFontName findfont def",
    "  /NewFont BaseFontDict",
    "  maxlength dict def",
    "  BaseFontDict",
    "  { exch dup /FID ne",
    "    { dup /Encoding eq",
    "      { exch dup length array copy",
    "        NewFont 3 1 roll put",
    "      }",
    "      { exch NewFont 3 1 roll put",
    "      } ifelse",
    "      }",
    "      {pop pop} ifelse",
    "    } forall",
    "    NewFont",
    "    /FontName NewFontName put",
    "    NewCodesAndNames aload pop",
    "    NewCodesAndNames",
    "    length 2 idiv",
    "    { NewFont /Encoding get",
    "    3 1 roll put  } repeat",
    "    NewFontName NewFont",
    "    definefont pop end } def",
    " /GermanVec [ 8#177 /Adieresis",
    " 8#200 /Odieresis 8#201 /Udieresis 8#202 /adieresis",
    " 8#203 /odieresis 8#204 /udieresis 8#205 /germandbls",
    " 8#206 /Aring     8#207 /Oslash    8#210 /AE",
    " 8#211 /aring     8#212 /oslash    8#213 /ae",
    " 8#214 /Ntilde    8#215 /ntilde    8#216 /Ccedilla",
    " 8#217 /ccedilla  8#220 /Edieresis 8#221 /Idieresis",
    " 8#222 /edieresis 8#223 /idieresis 8#224 /Aacute",
    " 8#225 /Eacute    8#226 /Iacute    8#227 /Oacute",
    " 8#230 /Uacute    8#231 /aacute    8#232 /eacute",
    " 8#233 /iacute    8#234 /oacute    8#235 /uacute",
    " 8#236 /Agrave    8#237 /Egrave    8#240 /Igrave",
    " 8#241 /Ograve    8#242 /Ugrave    8#243 /agrave",
    " 8#244 /egrave    8#245 /igrave    8#246 /ograve",
    " 8#247 /ugrave      8#250 /Acircumflex 8#251 /Ecircumflex",
    " 8#252 /Icircumflex 8#253 /Ocircumflex 8#254 /Ucircumflex",
    " 8#255 /acircumflex 8#256 /ecircumflex 8#257 /icircumflex",
    " 8#260 /ocircumflex 8#261 /ucircumflex ] def",
};

// Lines are collected as rounded points and written only when the path is full, moved or flushed;
// fills and characters go straight to the file. A caller that needs a line beneath a later fill
// must therefore send FLUSH first.
class PostScriptDriver final : public RecordDriver {
 public:
  void open(DriverContext& ctx) override;
  void vector(float x, float y, int opcode) override;
  void polyline(const float* x, const float* y, int n) override;
  void polyline_continued(const float* x, const float* y, int n) override;
  void set_colour(int index) override;
  void fill_rect(float x1, float y1, float x2, float y2, int index) override;
  void fill_polygon(const float* x, const float* y, int n, FillRule rule) override;
  void fill_triangle(const float* x, const float* y, const int* colours, bool abutting) override;
  void select_font(const FontOp& font) override;
  void character(const GlyphOp& glyph) override;
  Outcome close() override;

 private:
  void put_word(const char* word) { out().put_token(word, int(std::strlen(word))); }
  void put_rgb(unsigned rgb);
  void write_path();
  void start_path(int x, int y);
  void put_point(float x, float y, const char* op);
  void put_factor(float value);

  int xs_[kPathCapacity] = {}, ys_[kPathCapacity] = {};
  // Below kPathCapacity whenever a method returns, so there is always room for one more point. 1
  // means a path with nothing but its start, 0 that the next draw has to resume from start_x_,
  // start_y_.
  int count_ = 0;
  int start_x_ = 0, start_y_ = 0;  // where a continued path begins
};

// The header lines, formatted into out's text in the order they appear.
template <typename... Args>
void write_line(RecordFile& out, const char* format, Args... args) {
  char line[160];
  const int n = c_snprintf(line, sizeof line, format, args...);
  // c_snprintf may return a negative number or the length the full text would have had; clamped,
  // the count covers at most the 159 characters that line really holds.
  out.write_text(line, size_t(std::clamp(n, 0, int(sizeof line) - 1)));
}

void PostScriptDriver::open(DriverContext& ctx) {
  RecordDriver::open(ctx);
  if (!has_file()) return;
  RecordFile& out = this->out();
  const int W = ctx.page_width, H = ctx.page_height;
  const bool portrait = ctx.portrait();
  // The sheet takes 3900 x 5600 units, turned for landscape. A portrait page of 2100 x 2970 gives
  // min(1.857, 1.886) = 1.857, which stands as long as twice the scale factor is not smaller.
  const float fitted = std::min(portrait ? std::min(3900.0f / W, 5600.0f / H)
                                         : std::min(5600.0f / W, 3900.0f / H),
                                2.0f * ctx.scale_factor);
  const int short_side = std::min(W, H), long_side = std::max(W, H);
  out.write_text("%!PS-Adobe-2.0\n");
  // The short side lies across in both orientations, since a landscape page is turned onto the
  // sheet. The offsets 150 and 200 are those of the translate below, and the 1 added rounds the
  // upper corner outwards: 2100 x 2970 at 1.857 gives 21 28 577 814. The comment keyword is passed
  // as an argument because %% in the format itself would print as a single percent sign.
  write_line(out, "%s %d %d %d %d\n", "%%BoundingBox: ", int(kPointsPerUnit * 150),
             int(kPointsPerUnit * 200), int(kPointsPerUnit * (fitted * short_side + 150) + 1),
             int(kPointsPerUnit * (fitted * long_side + 200) + 1));
  write_line(out, portrait ? "%s %4.1f P\n" : "%s %4.1f L\n", "%%Creator: VELTRA ",
             double(kVersion));
  // A landscape page is drawn turned onto the portrait sheet, its top at
  // the sheet's left edge: the comment has viewers turn it upright.
  out.write_text(portrait ? "%%Orientation: Portrait\n" : "%%Orientation: Landscape\n");
  write_line(out, "%s %s , %s\n", "%%CreationDate:", date_string(), time_string());
  out.write_text("%%EndComments\n");
  for (const char* line : kProlog) write_line(out, "%s\n", line);
  // Coordinates are written at the fixed kPostScriptScale, and this factor brings them to the
  // fitted size. The translate comes before the scale, so the margins do not shrink with the page;
  // the line width does, as stroke applies the scale in force when it runs.
  const double factor = double(fitted) / double(kPostScriptScale);
  write_line(out, "%s %10.6f%10.6f scale\n", "  150 cm   200 cm translate 5 cm setlinewidth",
             factor, factor);
  // The colour device paints its page black unless colours are reversed.
  if (ctx.row->has(kReversible) && ctx.screen_mode != 2) {
    // The sides change places for landscape, where the page height runs across the sheet. Portrait
    // gives the corners (0, sh) and (sw, 0), landscape (0, 0) and (sh, sw); the three zeros after
    // them are black.
    const int sh = nint(kPostScriptScale * float(H)), sw = nint(kPostScriptScale * float(W));
    if (portrait)
      write_line(out, "0 %d %d 0 0 0 0 e \n", sh, sw);
    else
      write_line(out, "0 0 %d %d 0 0 0 e \n", sh, sw);
  }
}

// Red is in the highest of the three bytes: 0xFF8000 gives 255 128 0. These are only operands, so
// an f or e has to follow.
void PostScriptDriver::put_rgb(unsigned rgb) {
  out().put_int_token(int(rgb >> 16 & 0xFF));
  out().put_int_token(int(rgb >> 8 & 0xFF));
  out().put_int_token(int(rgb & 0xFF));
}

void PostScriptDriver::write_path() {
  if (count_ == 0) return;
  out().put_point_tokens(xs_[0], ys_[0], 'u');
  out().put_point_run(xs_ + 1, ys_ + 1, count_ - 1, 'd');
  out().put_token("p ", 2);
  // Taken before the count is cleared: a draw after a flush goes on from this point.
  start_x_ = xs_[count_ - 1];
  start_y_ = ys_[count_ - 1];
  count_ = 0;
}

// Overwrites whatever is pending, so it is called only after write_path or with an empty path.
void PostScriptDriver::start_path(int x, int y) {
  xs_[0] = x;
  ys_[0] = y;
  count_ = 1;
}

void PostScriptDriver::vector(float x, float y, int opcode) {
  // The coordinates are already in device units. Adding a half rounds to the nearest unit for
  // values from 0 up, while the fills below truncate.
  const int ix = int(x + 0.5f), iy = int(y + 0.5f);
  switch (opcode) {
    case DRAW:
      // After a flush, such as the one in set_colour, the line resumes where the last path ended.
      if (count_ == 0) start_path(start_x_, start_y_);
      xs_[count_] = ix;
      ys_[count_] = iy;
      // Writing at once when the arrays are full keeps the next store in range, and restarting at
      // the last point leaves no gap in the line.
      if (++count_ == kPathCapacity) {
        write_path();
        start_path(start_x_, start_y_);
      }
      return;
    case MOVE:
      write_path();
      start_path(ix, iy);
      return;
    case FLUSH:
      write_path();
      return;
    default:
      return;
  }
}

// Reads the first point unconditionally, so n must be at least 1.
void PostScriptDriver::polyline(const float* x, const float* y, int n) {
  vector(x[0], y[0], MOVE);
  polyline_continued(x + 1, y + 1, n - 1);
}

void PostScriptDriver::polyline_continued(const float* x, const float* y, int n) {
  if (n > 0 && count_ == 0) start_path(start_x_, start_y_);
  // In pieces that fill the path at most, each in a loop that vectorises.
  while (n > 0) {
    // At least 1, as count_ is below the capacity here. For a polyline of 120 points the move
    // leaves one pending; pieces of 49, 49 and 21 follow, two full paths are written and 22 points
    // stay pending.
    const int take = std::min(n, kPathCapacity - count_);
    int* px = xs_ + count_;
    int* py = ys_ + count_;
    for (int i = 0; i < take; ++i) {
      px[i] = int(x[i] + 0.5f);
      py[i] = int(y[i] + 0.5f);
    }
    count_ += take, x += take, y += take, n -= take;
    if (count_ == kPathCapacity) {
      write_path();
      start_path(start_x_, start_y_);
    }
  }
}

void PostScriptDriver::set_colour(int index) {
  // stroke paints in the colour current when it runs, so pending lines must be written before f
  // changes it.
  vector(0, 0, FLUSH);
  put_rgb(ctx_->palette[index]);
  out().put_token("f ", 2);
}

void PostScriptDriver::put_point(float x, float y, const char* op) {
  float dx, dy;
  ctx_->to_device(x, y, &dx, &dy);
  out().put_int_token(int(dx));
  out().put_int_token(int(dy));
  put_word(op);
}

// Any two opposite corners will do. e brings its own colour and works between gsave and grestore,
// so the colour set by set_colour still holds afterwards.
void PostScriptDriver::fill_rect(float x1, float y1, float x2, float y2, int index) {
  float ax, ay, bx, by;
  ctx_->to_device(x1, y1, &ax, &ay);
  ctx_->to_device(x2, y2, &bx, &by);
  RecordFile& out = this->out();
  out.put_int_token(int(ax));
  out.put_int_token(int(ay));
  out.put_int_token(int(bx));
  out.put_int_token(int(by));
  put_rgb(ctx_->palette[index]);
  out.put_token("e ", 2);
}

void PostScriptDriver::fill_polygon(const float* x, const float* y, int n, FillRule rule) {
  put_point(x[0], y[0], "u ");
  for (int i = 1; i < n; ++i) put_point(x[i], y[i], "d ");
  // The outline is closed by repeating the first point. No p follows: fill paints in the current
  // colour and clears the path itself.
  put_point(x[0], y[0], "d ");
  put_word(rule == FillRule::EvenOdd ? "eofill " : "fill ");
}

// The prolog's tri has no shading: the triangle takes the current colour.
// An abutting triangle's outline is stroked in that colour as well, at
// the page's line width.
void PostScriptDriver::fill_triangle(const float* x, const float* y, const int*, bool abutting) {
  // Kept as integers so that the outline runs through exactly the corners that tri filled.
  int corners[6];
  for (int i = 0; i < 3; ++i) {
    float dx, dy;
    ctx_->to_device(x[i], y[i], &dx, &dy);
    corners[2 * i] = int(dx), corners[2 * i + 1] = int(dy);
    out().put_int_token(corners[2 * i]);
    out().put_int_token(corners[2 * i + 1]);
  }
  put_word("tri ");
  if (!abutting) return;
  for (int i = 0; i < 3; ++i) {
    out().put_int_token(corners[2 * i]);
    out().put_int_token(corners[2 * i + 1]);
    put_word(i == 0 ? "u " : "d ");
  }
  put_word("closepath p ");
}

// The font re-encoded with the library's accented letters on its first
// selection, then at each new height; a font scaled to 0 cannot be
// measured, so the smallest size is 1.
void PostScriptDriver::select_font(const FontOp& font) {
  RecordFile& out = this->out();
  const std::string name = standard_font_name(font.font);
  const std::string german = "(" + name + "-German) ";
  // ReEncodeSmall expects the base name, the new name and the code table in this order, and must
  // run before font looks the new name up.
  if (font.define) {
    const std::string plain = "(" + name + ") ";
    out.put_tokens(plain.c_str(), int(plain.size()));
    out.put_tokens(german.c_str(), int(german.size()));
    out.put_tokens("GermanVec ReEncodeSmall ", 24);
  }
  out.put_tokens(german.c_str(), int(german.size()));
  // The prolog's font does not apply cm, so the height is written ready for scalefont. At scale
  // 1.857 a height of 36 gives 16, and a height of 2 would give 0 and is raised to 1.
  out.put_int_token(std::max(1, int(float(font.height) * ctx_->scale / 4.0f)));
  out.put_token("font ", 5);
}

// A factor of the font matrix to three decimals, without trailing zeros.
void PostScriptDriver::put_factor(float value) {
  char word[32];
  const int written = c_snprintf(word, sizeof word - 1, "%.3f", double(value));
  // The upper bound leaves room for the blank added at the end.
  int n = std::clamp(written, 1, int(sizeof word) - 2);
  while (word[n - 1] == '0') --n;
  // The zeros are dropped as far as the point, then the point itself: 0.750 becomes 0.75 and 1.000
  // becomes 1.
  if (word[n - 1] == '.') --n;
  // A tiny negative value such as -0.0001 prints as -0.000 and is cut to -0; it is written as 0.
  if (n == 2 && word[0] == '-' && word[1] == '0') word[0] = '0', n = 1;
  word[n++] = ' ';
  out().put_token(word, n);
}

// A slanted or narrowed glyph is shown in the current font transformed
// by [ratio 0 slant 1 0 0] for that glyph only: c measures the glyph in
// it, so the glyph still stands by its middle.
void PostScriptDriver::character(const GlyphOp& glyph) {
  float dx, dy;
  ctx_->to_device(glyph.x, glyph.y, &dx, &dy);
  RecordFile& out = this->out();
  if (glyph.shaped()) {
    out.put_tokens("gsave currentfont [ ", 20);
    put_factor(glyph.ratio);
    out.put_token("0 ", 2);
    put_factor(glyph.slant);
    out.put_tokens("1 0 0] makefont setfont ", 24);
  }
  // c takes the code, x, y and the angle in whole degrees. It stores the code in a string of one
  // byte, so the code must lie in 0 to 255.
  out.put_int_token(glyph.code);
  out.put_int_token(int(dx));
  out.put_int_token(int(dy));
  out.put_int_token(nint(glyph.angle));
  out.put_token("c ", 2);
  // Must follow the same test as the gsave above, to keep the two paired and bring the unshaped
  // font back for the next glyph.
  if (glyph.shaped()) out.put_token("grestore ", 9);
}

Outcome PostScriptDriver::close() {
  // Pending lines have to come before showpage, which puts out the page and starts an empty one.
  vector(0, 0, FLUSH);
  out().put_tokens("showpage ", 9);
  return RecordDriver::close();
}

}  // namespace

std::unique_ptr<Driver> make_postscript_driver(const DeviceRow&) {
  return std::make_unique<PostScriptDriver>();
}

// Independent of page and sheet; the fitting is left to the scale line that open writes.
float postscript_scale(const DeviceRow&, const ScaleInput&) { return kPostScriptScale; }

}  // namespace veltra
