// PDF (code 511): a one-page PDF 1.3 file written byte-exact, with the
// drawing operators collected in memory and Flate-compressed per content
// stream, the standard fonts used, the page, the page tree, the catalog,
// an information object and the cross-reference table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/standard_fonts.h"
#include "drivers/binary_file.h"
#include "drivers/driver.h"
#include "drivers/pdf_streams.h"
#include "kernel/format.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

constexpr size_t kContentCapacity = 300000;
constexpr size_t kFirstRoom = 16384;  // small plots never need more
constexpr size_t kSpareTexts = 16;    // full buffers kept for the next streams
constexpr int kFontCount = 35;
constexpr int kNoColour = -1;

enum ObjectKind : unsigned char { kOther = 0, kContent = 1, kPage = 2, kFirstFont = 10 };


// "%.2f" of a coordinate.
int put_number(char* out, float value) { return format_hundredths(out, value); }

// A colour component: "0 ", "1 " or "%5.3f ".
int put_component(char* out, unsigned c) {
  if (c == 0) return std::memcpy(out, "0 ", 2), 2;
  if (c == 255) return std::memcpy(out, "1 ", 2), 2;
  return c_snprintf(out, 16, "%5.3f ", double(c) / 255.0);
}

class PdfDriver final : public Driver {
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
  bool writing() const { return file_->is_open() && !failed_; }
  void device_point(float x, float y, int opcode) {
    float dx, dy;
    ctx_->to_device(x, y, &dx, &dy);
    vector(dx, dy, opcode);
  }
  // Content of the current stream.
  void put(const char* text, size_t n);
  void put(const char* text) { put(text, std::strlen(text)); }
  bool make_room(size_t n);
  void put_point(float x, float y, const char* op);
  void begin_stream();
  void end_stream(bool more_follow);
  void write_stream(ContentStream& stream);
  void write_pending_streams();
  // Objects of the file.
  int reserve_object(ObjectKind kind);
  int begin_object(ObjectKind kind);
  void end_stroke();
  void end_text();
  void put_colour(unsigned rgb, const char* op);
  void fill_colour(unsigned rgb);
  void restore_fill_colour() {
    if (last_fill_ != int(current_rgb_)) fill_colour(current_rgb_);
  }
  void write_fonts();
  void write_page();
  void write_document_end();

  std::unique_ptr<BinaryFile> file_;
  bool failed_ = false;  // memory or object tables ran out
  std::vector<long long> offsets_;      // by object number
  std::vector<unsigned char> kinds_;    // by object number
  int next_object_ = 3;
  ContentStream stream_;   // the one being filled
  size_t fill_ = 0, room_ = 0;
  StreamCompressor compressor_;
  std::vector<std::unique_ptr<char[]>> spare_texts_;  // of full size, for reuse
  bool in_stream_ = false;
  int first_stream_ = 0, stream_count_ = 0;
  bool stroke_pending_ = false;
  float last_x_ = 0, last_y_ = 0;
  bool text_open_ = false, page_has_text_ = false;
  int text_font_ = -1, text_size_ = -1;
  unsigned char fonts_used_[kFontCount] = {};  // 0 no, 1 on this page, 2 written
  int font_objects_[kFontCount] = {};
  int last_fill_ = kNoColour;
  unsigned current_rgb_ = 0;
  int media_width_ = 0, media_height_ = 0;
};

void PdfDriver::open(DriverContext& ctx) {
  Driver::open(ctx);
  file_ = ctx.file ? std::move(ctx.file) : std::make_unique<BinaryFile>();
  const bool portrait = ctx.portrait();
  const float s = ctx.scale;
  const float sheet_w = float(portrait ? ctx.page_width : ctx.page_height);
  const float sheet_h = float(portrait ? ctx.page_height : ctx.page_width);
  media_width_ = int(s * sheet_w + 1);
  media_height_ = int(s * sheet_h + 1);
  stream_.text.reset(new (std::nothrow) char[kFirstRoom]);
  room_ = stream_.capacity = kFirstRoom;
  if (!stream_.text) {
    warning(53);
    return;
  }
  offsets_.assign(100, 0);
  kinds_.assign(100, kOther);
  if (!file_->is_open()) return;
  file_->text("%PDF-1.3\n");
  begin_stream();
  put("0.709 w\n");
  put("2 J\n");
  put("2 j\n");
  if (ctx.screen_mode != 2) {
    fill_colour(0);
    char line[96];
    int n = std::snprintf(line, sizeof line, "0.00 0.00 ");
    n += put_number(line + n, s * sheet_w);
    line[n++] = ' ';
    n += put_number(line + n, s * sheet_h);
    std::memcpy(line + n, " re\nf\n", 6);
    put(line, size_t(n) + 6);
  }
}

void PdfDriver::put(const char* text, size_t n) {
  if (!in_stream_) return;
  if (fill_ + n > room_ && !make_room(n)) return;
  std::memcpy(stream_.text.get() + fill_, text, n);
  fill_ += n;
}

// A full stream is ended and another begun; below the capacity the
// buffer grows.
bool PdfDriver::make_room(size_t n) {
  if (fill_ + n > kContentCapacity) {
    end_stream(true);
    begin_stream();
    return in_stream_;
  }
  const size_t room = std::min(kContentCapacity, std::max(2 * room_, fill_ + n));
  std::unique_ptr<char[]> grown(new (std::nothrow) char[room]);
  if (!grown) {
    failed_ = true;
    in_stream_ = false;
    return false;
  }
  std::memcpy(grown.get(), stream_.text.get(), fill_);
  stream_.text = std::move(grown);
  room_ = stream_.capacity = room;
  return true;
}

void PdfDriver::put_point(float x, float y, const char* op) {
  char line[80];
  int n = put_number(line, x);
  line[n++] = ' ';
  n += put_number(line + n, y);
  const size_t op_length = std::strlen(op);
  std::memcpy(line + n, op, op_length);
  put(line, size_t(n) + op_length);
}

// An object number and its kind; its offset is set when it is written.
int PdfDriver::reserve_object(ObjectKind kind) {
  const int number = next_object_++;
  try {
    if (size_t(number) >= offsets_.size()) {
      offsets_.resize(offsets_.size() + 100, 0);
      kinds_.resize(offsets_.size(), kOther);
    }
  } catch (const std::bad_alloc&) {
    failed_ = true;
    return number;
  }
  kinds_[size_t(number)] = kind;
  return number;
}

int PdfDriver::begin_object(ObjectKind kind) {
  const int number = reserve_object(kind);
  if (failed_) return number;
  offsets_[size_t(number)] = file_->position();
  char line[32];
  std::snprintf(line, sizeof line, "%d 0 obj\n", number);
  file_->text(line);
  return number;
}

// The object of a content stream is written when its bytes are ready.
void PdfDriver::begin_stream() {
  const int number = reserve_object(kContent);
  if (stream_count_++ == 0) first_stream_ = number;
  stream_.object = number;
  fill_ = 0;
  if (!stream_.text) {  // handed over with the last stream
    if (!spare_texts_.empty()) {
      stream_.text = std::move(spare_texts_.back());
      spare_texts_.pop_back();
    } else {
      stream_.text.reset(new (std::nothrow) char[kContentCapacity]);
    }
    room_ = stream_.capacity = kContentCapacity;
  }
  in_stream_ = stream_.text != nullptr && !failed_;
  if (!stream_.text) failed_ = true;
}

// A stream that fills up mid-page is compressed on a worker while the
// page goes on, and so is the last one while others are still being
// compressed; a page of one stream, and all when no worker can start,
// here. Streams reach the file in their order either way.
void PdfDriver::end_stream(bool more_follow) {
  in_stream_ = false;
  stream_.length = fill_;
  if ((more_follow || !compressor_.empty()) && compressor_.submit(stream_)) {
    stream_ = ContentStream{};
    if (!more_follow) {
      write_pending_streams();
      return;
    }
    if (compressor_.full()) {
      ContentStream done = compressor_.take_oldest();
      write_stream(done);
    }
    return;
  }
  write_pending_streams();
  compress_stream(stream_, ctx_->deflate_scratch);
  write_stream(stream_);
}

void PdfDriver::write_pending_streams() {
  while (!compressor_.empty()) {
    ContentStream done = compressor_.take_oldest();
    write_stream(done);
  }
}

void PdfDriver::write_stream(ContentStream& s) {
  char line[64];
  if (failed_) return;
  offsets_[size_t(s.object)] = file_->position();
  std::snprintf(line, sizeof line, "%d 0 obj\n", s.object);
  file_->text(line);
  if (s.packed_ok) {
    std::snprintf(line, sizeof line, "<< /Length %zu\n", s.packed_length);
    file_->text(line);
    file_->text("/Filter /FlateDecode\n");
    file_->text(">>\n");
    file_->text("stream\n");
    file_->write(s.packed.get(), s.packed_length);
  } else {
    std::snprintf(line, sizeof line, "<< /Length %zu >>\n", s.length);
    file_->text(line);
    file_->text("stream\n");
    file_->write(s.text.get(), s.length);
  }
  file_->text("endstream\n");
  file_->text("endobj\n");
  s.packed.reset();
  if (s.text && s.capacity == kContentCapacity && &s != &stream_ &&
      spare_texts_.size() < kSpareTexts) {
    try {
      spare_texts_.push_back(std::move(s.text));
    } catch (const std::bad_alloc&) {
    }
  }
}

void PdfDriver::end_stroke() {
  if (!stroke_pending_) return;
  put("S\n", 2);
  stroke_pending_ = false;
}

void PdfDriver::end_text() {
  if (!text_open_) return;
  put("ET\n", 3);
  text_open_ = false;
}

// The three components of rgb and the operator op ("RG\n" or "rg\n").
void PdfDriver::put_colour(unsigned rgb, const char* op) {
  char line[64];
  int n = put_component(line, rgb >> 16 & 0xFF);
  n += put_component(line + n, rgb >> 8 & 0xFF);
  n += put_component(line + n, rgb & 0xFF);
  std::memcpy(line + n, op, 3);
  put(line, size_t(n) + 3);
}

void PdfDriver::fill_colour(unsigned rgb) {
  if (last_fill_ == int(rgb)) return;
  put_colour(rgb, "rg\n");
  last_fill_ = int(rgb);
}

// A filled rectangle leaves another fill colour behind, so a path that
// may be filled first takes back the current colour. A DRAW that finds
// no open path starts one at the last point.
void PdfDriver::vector(float x, float y, int opcode) {
  if (!in_stream_) return;
  switch (opcode) {
    case MOVE:
      end_stroke();
      end_text();
      restore_fill_colour();
      put_point(x, y, " m\n");
      stroke_pending_ = true;
      break;
    case DRAW:
      end_text();
      if (!stroke_pending_) {
        restore_fill_colour();
        put_point(last_x_, last_y_, " m\n");
      }
      put_point(x, y, " l\n");
      stroke_pending_ = true;
      break;
    case CLOSE_FILL:
      end_text();
      if (stroke_pending_) put("h\nf\n", 4);
      stroke_pending_ = false;  // the path is used up by the fill
      return;
    case FLUSH:
      end_stroke();
      return;
    default:
      return;
  }
  last_x_ = x;
  last_y_ = y;
}

// The DRAWs of a polyline formatted straight into the stream while they
// surely fit; near the end of the stream put() starts the next. A point
// that the file would write exactly as the one before it draws nothing
// and is left out: dense curves repeat their points many times at the
// file's precision of a hundredth of a point.
void PdfDriver::polyline(const float* x, const float* y, int n) {
  vector(x[0], y[0], MOVE);
  constexpr size_t kLongest = 2 * 64 + 4;  // two numbers and " l\n"
  unsigned last_kx = 0, last_ky = 0;
  bool comparable = hundredths_key(x[0], &last_kx) && hundredths_key(y[0], &last_ky);
  for (int i = 1; i < n && in_stream_; ++i) {
    unsigned kx = 0, ky = 0;
    const bool keyed = hundredths_key(x[i], &kx) && hundredths_key(y[i], &ky);
    if (keyed && comparable && kx == last_kx && ky == last_ky) continue;
    comparable = keyed;
    last_kx = kx, last_ky = ky;
    if (fill_ + kLongest > room_) {
      vector(x[i], y[i], DRAW);
      continue;
    }
    char* out = stream_.text.get() + fill_;
    int k = put_number(out, x[i]);
    out[k++] = ' ';
    k += put_number(out + k, y[i]);
    out[k++] = ' ';
    out[k++] = 'l';
    out[k++] = '\n';
    fill_ += size_t(k);
    last_x_ = x[i];
    last_y_ = y[i];
  }
}

void PdfDriver::set_colour(int index) {
  if (!in_stream_) return;
  end_stroke();
  end_text();
  current_rgb_ = ctx_->palette[index] & 0xFFFFFF;
  put_colour(current_rgb_, "RG\n");
  fill_colour(current_rgb_);
}

// The rectangle covers both corners: it reaches one plot unit beyond
// the second corner in the sheet's orientation.
void PdfDriver::fill_rect(float x1, float y1, float x2, float y2, int index) {
  if (!in_stream_) return;
  end_stroke();
  end_text();
  fill_colour(ctx_->palette[index] & 0xFFFFFF);
  const float s = ctx_->scale;
  float px, py;
  ctx_->to_device(x1, y1, &px, &py);
  const bool portrait = ctx_->portrait();
  const float w = portrait ? (x2 - x1 + 1) * s : (y2 - y1 + 1) * s;
  const float h = portrait ? -(y2 - y1 + 1) * s : (x2 - x1 + 1) * s;
  char line[128];
  int n = put_number(line, px);
  line[n++] = ' ';
  n += put_number(line + n, py);
  line[n++] = ' ';
  n += put_number(line + n, w);
  line[n++] = ' ';
  n += put_number(line + n, h);
  std::memcpy(line + n, " re\nf\n", 6);
  put(line, size_t(n) + 6);
}

// The path of the polygon closed and filled: "f" is the non-zero rule,
// "f*" the even-odd rule.
void PdfDriver::fill_polygon(const float* x, const float* y, int n, FillRule rule) {
  device_point(x[0], y[0], MOVE);
  for (int i = 1; i < n; ++i) device_point(x[i], y[i], DRAW);
  if (rule == FillRule::NonZero) return device_point(x[0], y[0], CLOSE_FILL);
  device_point(x[0], y[0], DRAW);
  end_text();
  if (stroke_pending_) put("h\nf*\n", 5);
  stroke_pending_ = false;
}

// In the current colour: no shading. An abutting triangle is filled and
// stroked ("B") in the current colour, which set_colour gave both
// operators, at the page's line width.
void PdfDriver::fill_triangle(const float* x, const float* y, const int*, bool abutting) {
  for (int i = 0; i < 3; ++i) device_point(x[i], y[i], i == 0 ? MOVE : DRAW);
  if (!abutting) return device_point(x[0], y[0], CLOSE_FILL);
  end_text();
  if (stroke_pending_) put("h\nB\n", 4);
  stroke_pending_ = false;
}

// The first four numbers of a character's text matrix, each followed by
// a blank: the rotation by a degrees counter-clockwise on the sheet,
// after the glyph's own slant (x += slant y) and width ratio.
int put_glyph_matrix(char* line, double a, const GlyphOp& glyph) {
  if (!glyph.shaped() && a == 0) return std::snprintf(line, 16, "1 0 0 1 ");
  if (!glyph.shaped() && a == 90) return std::snprintf(line, 16, "0 1 -1 0 ");
  const float c = a == 0 ? 1.0f : a == 90 ? 0.0f : float(std::cos(a * 3.14159265358979 / 180.0));
  const float si = a == 0 ? 0.0f : a == 90 ? 1.0f : float(std::sin(a * 3.14159265358979 / 180.0));
  const float r = glyph.ratio, k = glyph.slant;
  int n = 0;
  for (const float v : {r * c, r * si, k * c - si, k * si + c}) {
    n += put_number(line + n, v);
    line[n++] = ' ';
  }
  return n;
}

// One character of the font chosen with psfont at the size of the
// current character height, starting on the base line at (x, y).
void PdfDriver::character(const GlyphOp& glyph) {
  const int code = glyph.code;
  if (!in_stream_ || code < 0 || code > 255) return;
  const int font = std::clamp(glyph.font, 0, kFontCount - 1);
  const int size = std::max(1, int(ctx_->row->text_scale * float(glyph.height) / 4.0f));  // never 0
  end_stroke();
  if (text_open_ && (font != text_font_ || size != text_size_)) end_text();
  if (fonts_used_[font] == 0) fonts_used_[font] = 1;
  page_has_text_ = true;
  char line[128];
  if (!text_open_) {
    restore_fill_colour();
    put("BT\n", 3);
    const int n = std::snprintf(line, sizeof line, "/F%d %d Tf\n", font + 1, size);
    put(line, size_t(n));
    text_open_ = true;
    text_font_ = font;
    text_size_ = size;
  }
  float px, py;
  ctx_->to_device(glyph.x, glyph.y, &px, &py);
  // A landscape page lies turned on the sheet.
  double a = std::fmod(double(glyph.angle) + (ctx_->portrait() ? 0.0 : 90.0), 360.0);
  if (a < 0) a += 360.0;
  int n = put_glyph_matrix(line, a, glyph);
  n += put_number(line + n, px);
  line[n++] = ' ';
  n += put_number(line + n, py);
  std::memcpy(line + n, " Tm\n", 4);
  put(line, size_t(n) + 4);
  const int mapped = latin1_of(code);
  if (mapped < 32 || mapped >= 127 || mapped == '(' || mapped == ')' || mapped == '\\')
    n = std::snprintf(line, sizeof line, "(\\%o) Tj\n", unsigned(mapped));
  else
    n = std::snprintf(line, sizeof line, "(%c) Tj\n", char(mapped));
  put(line, size_t(n));
}

void PdfDriver::write_fonts() {
  char line[96];
  for (int i = 0; i < kFontCount; ++i) {
    if (fonts_used_[i] != 1) continue;
    font_objects_[i] = begin_object(ObjectKind(kFirstFont + i));
    file_->text("<< /Type /Font\n");
    file_->text("/Subtype /Type1\n");
    std::snprintf(line, sizeof line, "/BaseFont /%s\n", standard_font_name(i));
    file_->text(line);
    file_->text("/Encoding /WinAnsiEncoding\n");
    file_->text(">>\n");
    file_->text("endobj\n");
    fonts_used_[i] = 2;
  }
}

void PdfDriver::write_page() {
  char line[96];
  begin_object(kPage);
  file_->text("<<\n");
  file_->text("/Type /Page\n");
  std::snprintf(line, sizeof line, "/MediaBox [0 0 %d %d]\n", media_width_, media_height_);
  file_->text(line);
  // A landscape page lies turned on the portrait sheet with its top at
  // the sheet's left edge; viewers turn it clockwise to show it upright.
  if (!ctx_->portrait()) file_->text("/Rotate 90\n");
  file_->text("/Parent 2 0 R\n");
  if (page_has_text_) {
    file_->text("/Resources << /ProcSet [/PDF /Text]\n");
    file_->text("/Font <<\n");
    for (int i = 0; i < kFontCount; ++i) {
      if (fonts_used_[i] != 2 || font_objects_[i] == 0) continue;
      std::snprintf(line, sizeof line, "/F%d %d 0 R\n", i + 1, font_objects_[i]);
      file_->text(line);
    }
    file_->text(">>\n");
  } else {
    file_->text("/Resources << /ProcSet [/PDF]\n");
  }
  file_->text(">>\n");
  if (stream_count_ == 1) {
    std::snprintf(line, sizeof line, "/Contents %d 0 R\n", first_stream_);
    file_->text(line);
  } else {
    file_->text("/Contents [\n");
    for (int i = 0; i < stream_count_; ++i) {
      std::snprintf(line, sizeof line, "%d 0 R\n", first_stream_ + i);
      file_->text(line);
    }
    file_->text("]\n");
  }
  file_->text(">>\n");
  file_->text("endobj\n");
}

void PdfDriver::write_document_end() {
  char line[96];
  if (failed_) return;
  int pages = 0;
  offsets_[2] = file_->position();
  file_->text("2 0 obj\n");
  file_->text("<< /Type /Pages /Kids [\n");
  for (int i = 3; i < next_object_; ++i) {
    if (kinds_[size_t(i)] != kPage) continue;
    std::snprintf(line, sizeof line, "%d 0 R\n", i);
    file_->text(line);
    ++pages;
  }
  std::snprintf(line, sizeof line, "] /Count %d\n", pages);
  file_->text(line);
  file_->text(">>\n");
  file_->text("endobj\n");
  offsets_[1] = file_->position();
  file_->text("1 0 obj\n");
  file_->text("<< /Type /Catalog /Pages 2 0 R\n");
  file_->text(">>\n");
  file_->text("endobj\n");
  // The date and time of the protocol, which honour SOURCE_DATE_EPOCH.
  int day = 1, month = 1, year = 1970, hour = 0, minute = 0, second = 0;
  std::sscanf(date_string(), "%d.%d.%d", &day, &month, &year);
  std::sscanf(time_string(), "%d:%d:%d", &hour, &minute, &second);
  const int info = begin_object(kOther);
  std::snprintf(line, sizeof line, "<< /CreationDate (D:%04d%02d%02d%02d%02d%02d)\n", year, month,
                day, hour, minute, second);
  file_->text(line);
  file_->text("/Producer (VELTRA 7.4)\n");
  file_->text(">>\n");
  file_->text("endobj\n");
  if (failed_) return;  // the object tables are incomplete
  const long long xref = file_->position();
  file_->text("xref\n");
  std::snprintf(line, sizeof line, "0 %d\n", next_object_);
  file_->text(line);
  file_->text("0000000000 65535 f \n");
  for (int i = 1; i < next_object_; ++i) {
    std::snprintf(line, sizeof line, "%010lld 00000 n \n", offsets_[size_t(i)]);
    file_->text(line);
  }
  file_->text("trailer\n");
  std::snprintf(line, sizeof line, "<< /Size %d /Root 1 0 R /Info %d 0 R\n", next_object_, info);
  file_->text(line);
  file_->text(">>\n");
  file_->text("startxref\n");
  std::snprintf(line, sizeof line, "%lld\n", xref);
  file_->text(line);
  file_->text("%%EOF\n");
}

Outcome PdfDriver::close() {
  if (!file_ || !file_->is_open()) return Outcome::NotWritten;
  if (in_stream_) {
    end_stroke();
    end_text();
    end_stream(false);
  }
  write_pending_streams();
  if (failed_) {
    file_->close();
    warning(53);
    return Outcome::NotWritten;
  }
  write_fonts();
  write_page();
  write_document_end();
  const bool closed = file_->close();
  if (failed_) {
    warning(53);
    return Outcome::NotWritten;
  }
  return closed ? Outcome::Written : Outcome::FileFailed;
}

}  // namespace

std::unique_ptr<Driver> make_pdf_driver(const DeviceRow&) { return std::make_unique<PdfDriver>(); }

// Points, the page fitted to the sheet, at most at the natural size.
float pdf_scale(const DeviceRow&, const ScaleInput& in) {
  const float W = float(in.page_width), H = float(in.page_height);
  const float points = 72.0f * 0.5f / 254.0f;
  const float fitted = std::min(3900 * points / std::min(W, H), 5600 * points / std::max(W, H));
  return std::min(fitted, 72.0f * in.scale_factor / 254.0f);
}

}  // namespace veltra
