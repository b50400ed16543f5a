// SVG (code 801): one SVG 1.1 page in plot coordinates. The view box is
// the page in plot units (y downwards) and the page has the physical
// size of the PDF page, so lines keep the PDF page's width, caps and
// joins, and hardware texts its font sizes. Output goes through a buffer
// of the driver's own into the run's BinaryFile.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/standard_fonts.h"
#include "drivers/binary_file.h"
#include "drivers/driver.h"
#include "kernel/format.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

float pdf_scale(const DeviceRow&, const ScaleInput&);

namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr size_t kLongestItem = 512;      // any single item appended at once
constexpr int kPathPoints = 4000;         // points of one path element at most
constexpr int kPointsPerLine = 12;        // path data is broken into lines
constexpr float kPdfLineWidth = 0.709f;   // points
constexpr double kMillimetresPerPoint = 25.4 / 72.0;

// A number to two decimals without trailing zeros: "200", "12.5", "-0.25".
int put_number(char* out, float value) {
  int n = format_hundredths(out, value);
  while (out[n - 1] == '0') --n;
  if (out[n - 1] == '.') --n;
  if (n == 2 && out[0] == '-' && out[1] == '0') out[0] = '0', n = 1;
  return n;
}

// "#rrggbb".
int put_rgb(char* out, unsigned rgb) {
  static constexpr char kHex[] = "0123456789abcdef";
  out[0] = '#';
  for (int i = 0; i < 6; ++i) out[1 + i] = kHex[rgb >> (20 - 4 * i) & 0xF];
  return 7;
}

// The attributes that choose a standard font: a family list that names
// the font, its metric twin and a generic family, and weight, style and
// width from the name.
int put_font_attributes(char* out, int font) {
  const char* name = standard_font_name(font);
  struct Family {
    const char* prefix;
    const char* list;
  };
  static constexpr Family kFamilies[] = {
      {"Times", "Times,'Nimbus Roman',serif"},
      {"Helvetica-Narrow", "'Helvetica Narrow','Nimbus Sans Narrow',sans-serif"},
      {"Helvetica", "Helvetica,'Nimbus Sans',sans-serif"},
      {"NewCenturySchlbk", "'New Century Schoolbook','C059',serif"},
      {"ZapfChancery", "'Zapf Chancery','Z003',cursive"},
      {"ZapfDingbats", "'Zapf Dingbats','D050000L',fantasy"},
      {"Courier", "Courier,'Nimbus Mono PS',monospace"},
      {"AvantGarde", "'Avant Garde','URW Gothic',sans-serif"},
      {"Bookman", "Bookman,'URW Bookman',serif"},
      {"Palatino", "Palatino,'P052',serif"},
      {"Symbol", "Symbol,'Standard Symbols PS',serif"},
  };
  const char* list = "serif";
  for (const Family& f : kFamilies)
    if (std::strncmp(name, f.prefix, std::strlen(f.prefix)) == 0) {
      list = f.list;
      break;
    }
  int n = 0;
  auto add = [&](const char* s) {
    const size_t k = std::strlen(s);
    std::memcpy(out + n, s, k);
    n += int(k);
  };
  add(" font-family=\"");
  add(list);
  add("\"");
  if (std::strstr(name, "Bold") || std::strstr(name, "Demi")) add(" font-weight=\"bold\"");
  if (std::strstr(name, "Light")) add(" font-weight=\"300\"");
  if (std::strstr(name, "Italic")) add(" font-style=\"italic\"");
  if (std::strstr(name, "Oblique")) add(" font-style=\"oblique\"");
  if (std::strstr(name, "Narrow")) add(" font-stretch=\"condensed\"");
  return n;
}

class SvgDriver final : public Driver {
 public:
  void open(DriverContext& ctx) override;
  void vector(float x, float y, int opcode) override;
  void polyline(const float* x, const float* y, int n) override;
  void set_colour(int index) override;
  void fill_rect(float x1, float y1, float x2, float y2, int index) override;
  void fill_polygon(const float* x, const float* y, int n, FillRule rule) override;
  void fill_triangle(const float* x, const float* y, const int* colours, bool abutting) override;
  void character(const GlyphOp& glyph) override;
  Outcome close() override;

 private:
  bool writing() const { return buffer_ != nullptr; }
  // Room for n more bytes in the buffer, which is written out when full.
  char* room(size_t n) {
    if (fill_ + n > kBufferSize) flush_buffer();
    return buffer_.get() + fill_;
  }
  void put(const char* text, size_t n) {
    std::memcpy(room(n), text, n);
    fill_ += n;
  }
  void put(const char* text) { put(text, std::strlen(text)); }
  void flush_buffer() {
    file_->write(buffer_.get(), fill_);
    fill_ = 0;
  }
  // A point of path data, "x y", after the letter or space before it.
  void put_point(char lead, float x, float y) {
    char* out = room(2 * 64 + 2);
    int k = 0;
    out[k++] = lead;
    k += put_number(out + k, x);
    out[k++] = ' ';
    k += put_number(out + k, y);
    fill_ += size_t(k);
  }
  void end_path();
  void end_text();
  void end_colour_group();
  void begin_path();
  void move_to(float x, float y);
  void line_to(float x, float y);
  void begin_fill(unsigned rgb);

  std::unique_ptr<BinaryFile> file_;
  std::unique_ptr<char[]> buffer_;
  size_t fill_ = 0;
  float pdf_points_ = 1;  // PDF points per plot unit of this page
  unsigned current_rgb_ = 0;
  bool group_open_ = false;  // <g stroke="current colour">
  bool path_open_ = false;   // <path d=" ...
  int path_points_ = 0;
  bool has_point_ = false;   // the path has a current point
  bool after_move_ = false;  // the last item of the path data is an 'M'
  float last_x_ = 0, last_y_ = 0;
  unsigned last_kx_ = 0, last_ky_ = 0;
  bool last_keyed_ = false;
  bool text_open_ = false;   // <g> of texts in one font, size and colour
  int text_font_ = -1, text_size_ = -1;
};

void SvgDriver::open(DriverContext& ctx) {
  Driver::open(ctx);
  file_ = ctx.file ? std::move(ctx.file) : std::make_unique<BinaryFile>();
  if (!file_->is_open()) return;
  buffer_.reset(new (std::nothrow) char[kBufferSize]);
  if (!buffer_) {
    warning(53);
    file_->discard();
    return;
  }
  const ScaleInput in{ctx.page_width, ctx.page_height, ctx.scale_factor, 0, 0, 0, 0};
  pdf_points_ = pdf_scale(*ctx.row, in);
  const float w = float(ctx.page_width), h = float(ctx.page_height);
  // The PDF sheet: the page rounded up to whole points, the spare strip
  // at the sheet's top and right; a landscape page lies turned on it, so
  // its strips are at the page's right and bottom.
  const bool portrait = ctx.portrait();
  const int sheet_w = int(pdf_points_ * (portrait ? w : h) + 1);
  const int sheet_h = int(pdf_points_ * (portrait ? h : w) + 1);
  const int across = portrait ? sheet_w : sheet_h, down = portrait ? sheet_h : sheet_w;
  const float view_w = float(across) / pdf_points_, view_h = float(down) / pdf_points_;
  const float view_y = portrait ? h - view_h : 0.0f;
  char line[kLongestItem];
  char* at = line;
  auto add = [&](const char* s) {
    const size_t k = std::strlen(s);
    std::memcpy(at, s, k);
    at += k;
  };
  auto number = [&](float v) { at += put_number(at, v); };
  put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
  put("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
      "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n");
  add("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
  number(float(across * kMillimetresPerPoint));
  add("mm\" height=\"");
  number(float(down * kMillimetresPerPoint));
  add("mm\" viewBox=\"0 ");
  number(view_y);
  add(" ");
  number(view_w);
  add(" ");
  number(view_h);
  add("\">\n");
  put(line, size_t(at - line));
  at = line;
  // The date and time of the protocol, which honour SOURCE_DATE_EPOCH.
  char version[16];
  c_snprintf(version, sizeof version, "%.1f", double(kVersion));
  add("<desc>VELTRA ");
  add(version);
  add(", ");
  add(date_string());
  add(" ");
  add(time_string());
  add("</desc>\n");
  // White paper, and on it the black page unless screen mode 2 asks
  // for the page on paper.
  add("<rect y=\"");
  number(view_y);
  add("\" width=\"");
  number(view_w);
  add("\" height=\"");
  number(view_h);
  add("\" fill=\"#ffffff\"/>\n");
  if (ctx.screen_mode != 2) {
    add("<rect width=\"");
    number(w);
    add("\" height=\"");
    number(h);
    add("\" fill=\"#000000\"/>\n");
  }
  add("<g fill=\"none\" stroke-width=\"");
  number(kPdfLineWidth / pdf_points_);
  add("\" stroke-linecap=\"square\" stroke-linejoin=\"bevel\">\n");
  put(line, size_t(at - line));
}

void SvgDriver::end_path() {
  if (!path_open_) return;
  put("\"/>\n", 4);
  path_open_ = false;
  has_point_ = false;
}

void SvgDriver::end_text() {
  if (!text_open_) return;
  put("</g>\n", 5);
  text_open_ = false;
}

void SvgDriver::end_colour_group() {
  end_path();
  end_text();
  if (!group_open_) return;
  put("</g>\n", 5);
  group_open_ = false;
}

// A path element for strokes in the current colour.
void SvgDriver::begin_path() {
  end_text();
  if (!group_open_) {
    char* out = room(32);
    int k = 0;
    std::memcpy(out, "<g stroke=\"", 11);
    k = 11;
    k += put_rgb(out + k, current_rgb_);
    std::memcpy(out + k, "\">\n", 3);
    fill_ += size_t(k) + 3;
    group_open_ = true;
  }
  put("<path d=\"", 9);
  path_open_ = true;
  path_points_ = 0;
}

// Starts a subpath; a long path element is ended and another begun.
void SvgDriver::move_to(float x, float y) {
  if (path_open_ && path_points_ >= kPathPoints) end_path();
  if (!path_open_) begin_path();
  if (path_points_ != 0) put("\n", 1);
  put_point('M', x, y);
  after_move_ = true;
  ++path_points_;
  has_point_ = true;
  last_x_ = x, last_y_ = y;
  last_keyed_ = hundredths_key(x, &last_kx_) && hundredths_key(y, &last_ky_);
}

// A point the file would write exactly as the one before draws nothing
// and is left out.
void SvgDriver::line_to(float x, float y) {
  unsigned kx = 0, ky = 0;
  const bool keyed = hundredths_key(x, &kx) && hundredths_key(y, &ky);
  if (keyed && last_keyed_ && kx == last_kx_ && ky == last_ky_) return;
  last_keyed_ = keyed, last_kx_ = kx, last_ky_ = ky;
  if (path_points_ >= kPathPoints) {  // continue in a new element
    end_path();
    begin_path();
    put_point('M', last_x_, last_y_);
    ++path_points_;
    after_move_ = true;
  }
  put_point(after_move_ ? 'L' : (path_points_ % kPointsPerLine == 0 ? '\n' : ' '), x, y);
  after_move_ = false;
  ++path_points_;
  last_x_ = x, last_y_ = y;
}

// A DRAW that finds no open path starts one at the last point.
void SvgDriver::vector(float x, float y, int opcode) {
  if (!writing()) return;
  switch (opcode) {
    case MOVE:
      move_to(x, y);
      break;
    case DRAW:
      if (!has_point_) move_to(last_x_, last_y_);
      line_to(x, y);
      break;
    case FLUSH:
      end_path();
      break;
    default:
      break;
  }
}

void SvgDriver::polyline(const float* x, const float* y, int n) {
  if (!writing() || n <= 0) return;
  move_to(x[0], y[0]);
  for (int i = 1; i < n; ++i) line_to(x[i], y[i]);
}

void SvgDriver::set_colour(int index) {
  if (!writing()) return;
  const unsigned rgb = ctx_->palette[index] & 0xFFFFFF;
  if (rgb == current_rgb_) return;
  end_colour_group();
  current_rgb_ = rgb;
}

// A fill element: "<path fill=... d=" and the like start with this.
void SvgDriver::begin_fill(unsigned rgb) {
  end_path();
  end_text();
  char* out = room(40);
  std::memcpy(out, " fill=\"", 7);
  int k = 7 + put_rgb(out + 7, rgb);
  std::memcpy(out + k, "\" stroke=\"none\"", 15);
  fill_ += size_t(k) + 15;
}

// The rectangle covers both corners: it reaches one plot unit beyond
// the second corner, as on the PDF page.
void SvgDriver::fill_rect(float x1, float y1, float x2, float y2, int index) {
  if (!writing()) return;
  end_path();
  end_text();
  put("<rect", 5);
  begin_fill(ctx_->palette[index] & 0xFFFFFF);
  float px, py;
  ctx_->to_device(x1, y1, &px, &py);
  const float s = ctx_->scale;
  char* out = room(4 * 64 + 40);
  int k = 0;
  auto attribute = [&](const char* name, size_t length, float v) {
    std::memcpy(out + k, name, length);
    k += int(length);
    k += put_number(out + k, v);
    out[k++] = '"';
  };
  attribute(" x=\"", 4, px);
  attribute(" y=\"", 4, py);
  attribute(" width=\"", 8, (x2 - x1 + 1) * s);
  attribute(" height=\"", 9, (y2 - y1 + 1) * s);
  std::memcpy(out + k, "/>\n", 3);
  fill_ += size_t(k) + 3;
}

void SvgDriver::fill_polygon(const float* x, const float* y, int n, FillRule rule) {
  if (!writing() || n < 3) return;
  end_path();
  end_text();
  put("<path", 5);
  begin_fill(current_rgb_);
  if (rule == FillRule::EvenOdd) put(" fill-rule=\"evenodd\"");
  put(" d=\"", 4);
  for (int i = 0; i < n; ++i) {
    float dx, dy;
    ctx_->to_device(x[i], y[i], &dx, &dy);
    put_point(i == 0 ? 'M' : (i % kPointsPerLine == 0 ? '\n' : (i == 1 ? 'L' : ' ')), dx, dy);
  }
  put("Z\"/>\n", 5);
}

// In the current colour: no shading. An abutting triangle is stroked in
// its fill colour too, at the group's line width.
void SvgDriver::fill_triangle(const float* x, const float* y, const int*, bool abutting) {
  if (!writing()) return;
  if (!abutting) return fill_polygon(x, y, 3, FillRule::NonZero);
  end_path();
  end_text();
  put("<path fill=\"", 12);
  char* out = room(64);
  int k = put_rgb(out, current_rgb_);
  std::memcpy(out + k, "\" stroke=\"", 10);
  k += 10;
  k += put_rgb(out + k, current_rgb_);
  std::memcpy(out + k, "\" d=\"", 5);
  fill_ += size_t(k) + 5;
  for (int i = 0; i < 3; ++i) {
    float dx, dy;
    ctx_->to_device(x[i], y[i], &dx, &dy);
    put_point(i == 0 ? 'M' : (i == 1 ? 'L' : ' '), dx, dy);
  }
  put("Z\"/>\n", 5);
}

// The transform of a slanted or narrowed character about its base-line
// start (px, py): turned by a degrees counter-clockwise, after leaning by
// the slant (x += slant per unit of height upwards, y growing downwards)
// and the width ratio.
int put_glyph_transform(char* out, float a, float px, float py, const GlyphOp& glyph) {
  int k = 0;
  auto add = [&](const char* text) {
    const size_t n = std::strlen(text);
    std::memcpy(out + k, text, n);
    k += int(n);
  };
  auto pair = [&](const char* op, float u, float v) {
    add(op);
    k += put_number(out + k, u);
    out[k++] = ' ';
    k += put_number(out + k, v);
    out[k++] = ')';
  };
  add(" transform=\"");
  pair("translate(", px, py);
  if (a != 0) {
    add(" rotate(");
    k += put_number(out + k, -a);
    out[k++] = ')';
  }
  if (glyph.slant != 0) {
    add(" skewX(");
    k += put_number(out + k, -float(std::atan(double(glyph.slant)) * 180.0 / 3.14159265358979));
    out[k++] = ')';
  }
  if (glyph.ratio != 1) pair(" scale(", glyph.ratio, 1);
  pair(" translate(", -px, -py);
  out[k++] = '"';
  return k;
}

// One character of the standard font at the size the PDF page gives it
// (whole points), placed at the start of its base line and turned by
// the text angle, counter-clockwise on the page.
void SvgDriver::character(const GlyphOp& glyph) {
  const int code = glyph.code;
  if (!writing() || code < 0 || code > 255) return;
  const int mapped = latin1_of(code);
  if (mapped <= 32 || (mapped >= 127 && mapped < 160)) return;  // nothing to draw
  const int font = std::clamp(glyph.font, 0, kStandardFontCount - 1);
  const int size = std::max(1, int(ctx_->row->text_scale * float(glyph.height) / 4.0f));
  end_path();
  if (text_open_ && (font != text_font_ || size != text_size_)) end_text();
  char* out;
  int k = 0;
  if (!text_open_) {
    out = room(kLongestItem);
    std::memcpy(out, "<g fill=\"", 9);
    k = 9 + put_rgb(out + 9, current_rgb_);
    std::memcpy(out + k, "\" stroke=\"none\"", 15);
    k += 15;
    k += put_font_attributes(out + k, font);
    std::memcpy(out + k, " font-size=\"", 12);
    k += 12;
    k += put_number(out + k, float(size) / pdf_points_);
    std::memcpy(out + k, "\">\n", 3);
    fill_ += size_t(k) + 3;
    text_open_ = true;
    text_font_ = font;
    text_size_ = size;
  }
  float px, py;
  ctx_->to_device(glyph.x, glyph.y, &px, &py);
  double a = std::fmod(double(glyph.angle), 360.0);
  if (a < 0) a += 360.0;
  out = room(kLongestItem);
  k = 0;
  std::memcpy(out, "<text x=\"", 9);
  k = 9 + put_number(out + 9, px);
  std::memcpy(out + k, "\" y=\"", 5);
  k += 5;
  k += put_number(out + k, py);
  out[k++] = '"';
  if (glyph.shaped()) {
    k += put_glyph_transform(out + k, float(a), px, py, glyph);
  } else if (a != 0) {
    std::memcpy(out + k, " transform=\"rotate(", 19);
    k += 19;
    k += put_number(out + k, float(-a));
    out[k++] = ' ';
    k += put_number(out + k, px);
    out[k++] = ' ';
    k += put_number(out + k, py);
    out[k++] = ')';
    out[k++] = '"';
  }
  out[k++] = '>';
  if (mapped == '<') {
    std::memcpy(out + k, "&lt;", 4), k += 4;
  } else if (mapped == '&') {
    std::memcpy(out + k, "&amp;", 5), k += 5;
  } else if (mapped == '>') {
    std::memcpy(out + k, "&gt;", 4), k += 4;
  } else if (mapped < 127) {
    out[k++] = char(mapped);
  } else {  // UTF-8 of U+00A0 to U+00FF
    out[k++] = char(0xC0 | mapped >> 6);
    out[k++] = char(0x80 | (mapped & 0x3F));
  }
  std::memcpy(out + k, "</text>\n", 8);
  fill_ += size_t(k) + 8;
}

Outcome SvgDriver::close() {
  if (!file_ || !file_->is_open()) return Outcome::NotWritten;
  if (!writing()) {
    file_->discard();
    return Outcome::NotWritten;
  }
  end_colour_group();
  put("</g>\n</svg>\n");
  flush_buffer();
  return file_->close() ? Outcome::Written : Outcome::FileFailed;
}

}  // namespace

std::unique_ptr<Driver> make_svg_driver(const DeviceRow&) { return std::make_unique<SvgDriver>(); }

// The device draws in plot units: the view box is the page.
float svg_scale(const DeviceRow&, const ScaleInput&) { return 1.0f; }

}  // namespace veltra
