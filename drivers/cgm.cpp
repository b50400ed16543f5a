// CGM metafile (code 211): one picture in the binary encoding, 16-bit
// integer VDC and direct colour, written through the 80-byte output
// record so the file is a sequence of full records, the last padded with
// blanks by the kernel.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "drivers/driver.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

constexpr int kPolylineCapacity = 50;
constexpr int kLongForm = 31;
constexpr int kVdcMax = 32767;
constexpr int kMaxStringLength = 254;  // longer strings need another form

// Element header word: class in the top 4 bits, id in the next 7, the
// parameter length (or 31 for the long form) in the low 5.
constexpr int header(int element_class, int id, int length) {
  return element_class << 12 | id << 5 | length;
}

// A small byte buffer for one element; all integers most significant
// byte first, whatever the machine.
class Element {
 public:
  void word(int value) {
    bytes_[n_++] = char((value >> 8) & 0xFF);
    bytes_[n_++] = char(value & 0xFF);
  }
  void byte(int value) { bytes_[n_++] = char(value & 0xFF); }
  // A long-form element holding one string: count byte and characters,
  // and a zero byte when they make an odd number of bytes.
  void long_string(int element_class, int id, const std::string& text) {
    const int length = std::min(int(text.size()), kMaxStringLength);
    word(header(element_class, id, kLongForm));
    word(length + 1);
    byte(length);
    std::memcpy(bytes_ + n_, text.data(), size_t(length));
    n_ += length;
    if ((length + 1) % 2) byte(0);
  }
  void put(RecordFile& out) {
    out.put_chars(bytes_, n_);
    n_ = 0;
  }

 private:
  char bytes_[4 + 4 * kPolylineCapacity + kMaxStringLength + 4] = {};
  int n_ = 0;
};

// "yyyymmdd" from the "dd.mm.yyyy" of date_string.
std::string compact_date() {
  const std::string d = date_string();
  return d.size() >= 10 ? d.substr(6, 4) + d.substr(3, 2) + d.substr(0, 2) : d;
}

std::string description() {
  const char q = '"';
  char version[16], text[160];
  c_snprintf(version, sizeof version, "%4.1f", double(kVersion));
  std::snprintf(text, sizeof text, "%c%s%c,%c%s%c,%c%s %s%c,%c%s%s%c,%c%s%c", q,
                "ProfileId:CALS", q, q, "ProfileEd:1.0", q, q, "Source:VELTRA", version, q, q,
                "Date:", compact_date().c_str(), q, q, "ColourClass:colour", q);
  return text;
}

class CgmDriver final : public RecordDriver {
 public:
  void open(DriverContext& ctx) override;
  void vector(float x, float y, int opcode) override;
  void set_colour(int index) override;
  Outcome close() override;

 private:
  void write_polyline();
  void end_polyline();
  void begin(int x, int y);
  static int clamped(float v) { return int(std::clamp(v, float(-kVdcMax - 1), float(kVdcMax))); }

  Element element_;
  int xs_[kPolylineCapacity] = {}, ys_[kPolylineCapacity] = {};
  int count_ = 0;
  int start_x_ = 0, start_y_ = 0;  // where a continued polyline begins
  int colour_ = -1;                // the line colour written last, -1 none yet
};

void CgmDriver::open(DriverContext& ctx) {
  RecordDriver::open(ctx);
  RecordFile& out = this->out();
  Element& e = element_;
  e.long_string(0, 1, *ctx.output_name);  // BEGIN METAFILE
  e.put(out);
  e.word(header(1, 1, 2));  // METAFILE VERSION
  e.word(1);
  e.put(out);
  e.long_string(1, 2, description());  // METAFILE DESCRIPTION
  e.put(out);
  e.word(header(1, 11, 6));  // METAFILE ELEMENT LIST: the drawing set
  e.word(1);
  e.word(-1);
  e.word(1);
  e.put(out);
  char picture[32];
  std::snprintf(picture, sizeof picture, "Picture %d", 1);
  e.long_string(0, 3, picture);  // BEGIN PICTURE
  e.put(out);
  e.word(header(2, 2, 2));  // COLOUR SELECTION MODE: direct
  e.word(1);
  e.put(out);
  const int width = nint(float(ctx.page_width) * ctx.scale);
  const int height = nint(float(ctx.page_height) * ctx.scale);
  // Larger pages do not fit 16-bit VDC: their coordinates are cut at the
  // limit rather than wrapped around.
  if (width > kVdcMax || height > kVdcMax) warning(39);
  e.word(header(2, 6, 8));  // VDC EXTENT
  e.word(0);
  e.word(0);
  e.word(std::min(width, kVdcMax));
  e.word(std::min(height, kVdcMax));
  e.put(out);
  e.word(header(2, 7, 4));  // BACKGROUND COLOUR: white
  e.byte(255);
  e.byte(255);
  e.byte(255);
  e.byte(0);
  e.put(out);
  e.word(header(0, 4, 0));  // BEGIN PICTURE BODY
  e.put(out);
}

// A polyline needs two points; a lone start point draws nothing and is
// not written.
void CgmDriver::write_polyline() {
  if (count_ < 2) return;
  Element& e = element_;
  e.word(header(4, 1, kLongForm));
  e.word(4 * count_);
  for (int i = 0; i < count_; ++i) {
    e.word(xs_[i]);
    e.word(ys_[i]);
  }
  e.put(out());
}

void CgmDriver::begin(int x, int y) {
  xs_[0] = x;
  ys_[0] = y;
  count_ = 1;
}

void CgmDriver::end_polyline() {
  if (count_ == 0) return;
  write_polyline();
  start_x_ = xs_[count_ - 1];
  start_y_ = ys_[count_ - 1];
  count_ = 0;
}

void CgmDriver::vector(float x, float y, int opcode) {
  switch (opcode) {
    case DRAW:
      if (count_ == 0) begin(start_x_, start_y_);
      xs_[count_] = clamped(x);
      ys_[count_] = clamped(y);
      if (++count_ == kPolylineCapacity) {
        write_polyline();
        begin(xs_[count_ - 1], ys_[count_ - 1]);
      }
      return;
    case MOVE:
      if (count_ > 0) write_polyline();
      begin(clamped(x), clamped(y));
      return;
    case FLUSH:
      end_polyline();
      return;
    default:
      return;
  }
}

// The first colour of a picture is always written: without it the line
// colour would be the reader's default, which need not be the black the
// page starts with.
void CgmDriver::set_colour(int index) {
  if (index == colour_) return;
  colour_ = index;
  end_polyline();
  const unsigned rgb = ctx_->palette[index];
  Element& e = element_;
  e.word(header(5, 4, 3));  // LINE COLOUR
  e.byte(int(rgb >> 16));
  e.byte(int(rgb >> 8));
  e.byte(int(rgb));
  e.byte(0);
  e.put(out());
}

Outcome CgmDriver::close() {
  end_polyline();
  element_.word(header(0, 5, 0));  // END PICTURE
  element_.word(header(0, 2, 0));  // END METAFILE
  element_.put(out());
  return RecordDriver::close();
}

}  // namespace

std::unique_ptr<Driver> make_cgm_driver(const DeviceRow&) { return std::make_unique<CgmDriver>(); }

float cgm_scale(const DeviceRow&, const ScaleInput& in) { return 2.0f * in.scale_factor; }

}  // namespace veltra
