// Windows metafile (code 221), written by our own writer of the standard
// metafile format: the records a metafile drawing context would record
// for the page's GDI calls, in twips with y downwards. The file begins
// with a placeable header, which gives readers the picture's size on
// paper; without it they guess one (a square, or a portrait sheet).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "drivers/binary_file.h"
#include "drivers/driver.h"
#include "drivers/window_fonts.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

// Record functions.
constexpr int kEof = 0x0000;
constexpr int kSetMapMode = 0x0103;
constexpr int kSetWindowOrg = 0x020B;
constexpr int kSetWindowExt = 0x020C;
constexpr int kSetTextColor = 0x0209;
constexpr int kMoveTo = 0x0214;
constexpr int kLineTo = 0x0213;
constexpr int kSelectObject = 0x012D;
constexpr int kDeleteObject = 0x01F0;
constexpr int kCreatePenIndirect = 0x02FA;
constexpr int kCreateBrushIndirect = 0x02FC;
constexpr int kPatBlt = 0x061D;
constexpr int kCreateFontIndirect = 0x02FB;
constexpr int kSetBkMode = 0x0102;
constexpr int kTextOut = 0x0521;
constexpr int kTransparent = 1;
constexpr int kBold = 700;
constexpr int kFaceBytes = 32;

constexpr int kAnisotropic = 8;
constexpr int kSolid = 0;                // PS_SOLID and BS_SOLID
constexpr unsigned kPatCopy = 0x00F00021;
constexpr int kHeaderWords = 9;
constexpr int kPlaceableWords = 11;      // before the standard header
constexpr unsigned kPlaceableKey = 0x9AC6CDD7;
constexpr int kTwipsPerInch = 1440;
constexpr int kMaxCoordinate = 32767;    // records hold 16-bit coordinates
constexpr int kMaxObjects = 8;
constexpr unsigned kWhite = 0xFFFFFF;

// GDI colour: red in the low byte.
unsigned colorref(unsigned rgb) {
  return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

class WmfDriver final : public Driver {
 public:
  void open(DriverContext& ctx) override;
  void vector(float x, float y, int opcode) override;
  void set_colour(int index) override;
  void fill_rect(float x1, float y1, float x2, float y2, int index) override;
  bool window_font(const WindowFontOp& font) override;
  void character(const GlyphOp& glyph) override;
  Outcome close() override;

 private:
  // Records: a size in words, the function, then 16-bit parameters.
  void begin_record(int function, int parameters);
  void word(int value);
  void dword(unsigned value) {
    word(int(value & 0xFFFF));
    word(int(value >> 16));
  }
  void point_record(int function, int x, int y);  // parameters y, x
  void object_record(int function, int slot);
  void flush_buffer();
  int create_object();  // the lowest free slot of the object table
  void delete_object(int slot);
  void select_default_brush();
  int coordinate(float device_value) const;
  void write_headers();

  bool writing() const { return file_ && file_->is_open(); }

  std::unique_ptr<BinaryFile> file_;
  unsigned char buffer_[1 << 16] = {};
  int fill_ = 0;
  unsigned total_words_ = kHeaderWords;
  int max_record_words_ = 0;
  bool used_[kMaxObjects] = {};
  int objects_high_water_ = 0;
  int pen_ = -1;            // slot of the selected pen; -1 while the context's own is in
  int default_brush_ = -1;  // the white brush a context starts with, once recorded
  int shrink_ = 1;          // divisor keeping large pages within 16 bits
  int extent_x_ = 0, extent_y_ = 0;  // the window extent, in recorded units
  int font_ = -1;           // slot of the selected window font
  WindowFontPath fonts_;    // the fonts' measures
};

void WmfDriver::word(int value) {
  if (fill_ + 2 > int(sizeof buffer_)) flush_buffer();
  buffer_[fill_++] = static_cast<unsigned char>(value & 0xFF);
  buffer_[fill_++] = static_cast<unsigned char>(value >> 8 & 0xFF);
}

void WmfDriver::flush_buffer() {
  if (writing() && fill_ > 0) file_->write(buffer_, size_t(fill_));
  fill_ = 0;
}

void WmfDriver::begin_record(int function, int parameters) {
  const int words = 3 + parameters;
  dword(unsigned(words));
  word(function);
  total_words_ += unsigned(words);
  max_record_words_ = std::max(max_record_words_, words);
}

void WmfDriver::point_record(int function, int x, int y) {
  begin_record(function, 2);
  word(y);
  word(x);
}

void WmfDriver::object_record(int function, int slot) {
  begin_record(function, 1);
  word(slot);
}

int WmfDriver::create_object() {
  int slot = 0;
  while (slot < kMaxObjects - 1 && used_[slot]) ++slot;
  used_[slot] = true;
  objects_high_water_ = std::max(objects_high_water_, slot + 1);
  return slot;
}

void WmfDriver::delete_object(int slot) {
  object_record(kDeleteObject, slot);
  used_[slot] = false;
}

int WmfDriver::coordinate(float device_value) const {
  const int v = int(std::clamp(device_value, 0.0f, float(shrink_) * kMaxCoordinate));
  return (v + shrink_ / 2) / shrink_;
}

void WmfDriver::open(DriverContext& ctx) {
  Driver::open(ctx);
  file_ = std::move(ctx.file);
  if (!writing()) return;
  const float s = ctx.scale;
  const int w = nint(float(ctx.page_width) * s), h = nint(float(ctx.page_height) * s);
  const int largest = std::max(w, h) + 20;
  shrink_ = (largest + kMaxCoordinate - 1) / kMaxCoordinate;
  extent_x_ = (w + 20 + shrink_ / 2) / shrink_;
  extent_y_ = (h + 20 + shrink_ / 2) / shrink_;
  for (int i = 0; i < kPlaceableWords + kHeaderWords; ++i) word(0);  // completed at close
  begin_record(kSetMapMode, 1);
  word(kAnisotropic);
  point_record(kSetWindowOrg, 0, 0);
  point_record(kSetWindowExt, extent_x_, extent_y_);
}

void WmfDriver::vector(float x, float y, int opcode) {
  if (!writing()) return;
  if (opcode == MOVE)
    point_record(kMoveTo, coordinate(x), coordinate(y));
  else if (opcode == DRAW)
    point_record(kLineTo, coordinate(x), coordinate(y));
}

// A new solid pen of width 1 for every colour, also an unchanged one;
// the pen it replaces is deleted, except the context's own.
void WmfDriver::set_colour(int index) {
  if (!writing()) return;
  const unsigned colour = colorref(ctx_->palette[index]);
  const int pen = create_object();
  begin_record(kCreatePenIndirect, 5);
  word(kSolid);
  word(1);  // width as a point (1, 0)
  word(0);
  dword(colour);
  begin_record(kSetTextColor, 2);
  dword(colour);
  object_record(kSelectObject, pen);
  if (pen_ >= 0) delete_object(pen_);
  pen_ = pen;
}

// The context's white brush goes back in before a fill brush is deleted,
// so no selected object is ever deleted.
void WmfDriver::select_default_brush() {
  if (default_brush_ < 0) {
    default_brush_ = create_object();
    begin_record(kCreateBrushIndirect, 4);
    word(kSolid);
    dword(kWhite);
    word(0);
  }
  object_record(kSelectObject, default_brush_);
}

void WmfDriver::fill_rect(float x1, float y1, float x2, float y2, int index) {
  if (!writing()) return;
  const float s = ctx_->scale;
  const int X1 = coordinate(float(nint(x1 * s))), Y1 = coordinate(float(nint(y1 * s)));
  const int X2 = coordinate(float(nint(x2 * s))), Y2 = coordinate(float(nint(y2 * s)));
  const int brush = create_object();
  begin_record(kCreateBrushIndirect, 4);
  word(kSolid);
  dword(colorref(ctx_->palette[index]));
  word(0);
  object_record(kSelectObject, brush);
  begin_record(kPatBlt, 6);
  dword(kPatCopy);
  word(Y2 - Y1 + 1);
  word(X2 - X1 + 1);
  word(Y1);
  word(X1);
  select_default_brush();
  delete_object(brush);
}

// The font is measured with the installed face of the same metrics and
// recorded under the face name a reader knows.
bool WmfDriver::window_font(const WindowFontOp& op) {
  if (!writing() || !fonts_.create(op)) return false;
  const WindowFace& face = fonts_.face();
  const int font = create_object();
  begin_record(kCreateFontIndirect, 9 + kFaceBytes / 2);
  word(std::min(coordinate(float(op.cell_height)), kMaxCoordinate));
  word(0);               // width: the face's own
  word(10 * op.angle);   // escapement in tenths of a degree
  word(0);               // orientation
  word(face.bold ? kBold : 0);
  word(face.italic ? 1 : 0);  // italic, no underline
  word(0);               // no strike-out, ANSI characters
  word(0);               // precisions
  word(0);               // quality, pitch and family
  char name[kFaceBytes] = {};
  std::memcpy(name, face.recorded.data(), std::min<size_t>(face.recorded.size(), kFaceBytes - 1));
  for (int i = 0; i < kFaceBytes; i += 2)
    word((unsigned char)name[i] | (unsigned char)name[i + 1] << 8);
  object_record(kSelectObject, font);
  if (font_ >= 0) delete_object(font_);
  font_ = font;
  begin_record(kSetBkMode, 1);
  word(kTransparent);
  return true;
}

void WmfDriver::character(const GlyphOp& glyph) {
  if (!writing() || font_ < 0) return;
  int x, y;
  fonts_.text_point(glyph.x, glyph.y, ctx_->scale, &x, &y);
  begin_record(kTextOut, 4);
  word(1);
  word(int(window_code_point(glyph.code) & 0xFF));  // the character, padded to a word
  word(coordinate(float(y)));
  word(coordinate(float(x)));
}

// The placeable header: the key, no handle, the bounding box of the
// window extent, the recorded units per inch (twips, or fewer where the
// page was shrunk to fit 16 bits), nothing reserved and the XOR of the
// ten words before the checksum. Then the standard header: a
// memory-type metafile of version 3, whose size leaves the placeable
// header out.
void WmfDriver::write_headers() {
  unsigned placeable[kPlaceableWords] = {kPlaceableKey & 0xFFFF,
                                         kPlaceableKey >> 16,
                                         0,
                                         0,
                                         0,
                                         unsigned(extent_x_),
                                         unsigned(extent_y_),
                                         unsigned((kTwipsPerInch + shrink_ / 2) / shrink_),
                                         0,
                                         0,
                                         0};
  for (int i = 0; i < kPlaceableWords - 1; ++i) placeable[kPlaceableWords - 1] ^= placeable[i];
  for (unsigned value : placeable) word(int(value));
  const unsigned header[kHeaderWords] = {1,
                                         kHeaderWords,
                                         0x0300,
                                         total_words_ & 0xFFFF,
                                         total_words_ >> 16,
                                         unsigned(objects_high_water_),
                                         unsigned(max_record_words_) & 0xFFFF,
                                         unsigned(max_record_words_) >> 16,
                                         0};
  for (unsigned value : header) word(int(value));
}

Outcome WmfDriver::close() {
  if (!writing()) return Outcome::NotWritten;
  begin_record(kEof, 0);
  flush_buffer();
  if (file_->seek(0)) {
    write_headers();
    flush_buffer();
  }
  return file_->close() ? Outcome::Written : Outcome::FileFailed;
}

}  // namespace

std::unique_ptr<Driver> make_wmf_driver(const DeviceRow&) { return std::make_unique<WmfDriver>(); }

// Twips: 1440 to the inch.
float wmf_scale(const DeviceRow&, const ScaleInput& in) {
  return float(1440.0 / 254.0) * in.scale_factor;
}

}  // namespace veltra
