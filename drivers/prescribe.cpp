// Prescribe pages for laser printers (code 301): absolute moves and draws
// in dots of 1/300 inch, filled rectangles as pattern blocks. The device
// draws in black; colour indices only choose the block pattern.
#include <algorithm>
#include <cstring>

#include "drivers/driver.h"
#include "kernel/format.h"
#include "kernel/kernel.h"

namespace veltra {

namespace {

// The 8 x 8 fill patterns 1 to 9, from light to solid, as row bytes.
constexpr unsigned char kPatterns[9][8] = {
    {128, 0, 0, 0, 0, 0, 0, 0},           {128, 0, 0, 0, 8, 0, 0, 0},
    {128, 0, 0, 32, 0, 0, 4, 0},          {128, 8, 0, 0, 64, 4, 0, 0},
    {128, 16, 2, 0, 32, 0, 8, 1},         {128, 16, 2, 64, 8, 1, 32, 4},
    {170, 0, 85, 0, 170, 0, 85, 0},       {170, 85, 170, 85, 170, 85, 170, 85},
    {255, 255, 255, 255, 255, 255, 255, 255}};

void put_text(RecordFile& out, const char* text) { out.put_chars(text, int(std::strlen(text))); }

// "NAME %4d,%4d;" followed by tail (";" or "; ").
void put_pair(RecordFile& out, const char* name, int x, int y, const char* tail) {
  char command[64];
  int n = int(std::strlen(name));
  std::memcpy(command, name, size_t(n));
  n += format_int_width(command + n, x, 4);
  command[n++] = ',';
  n += format_int_width(command + n, y, 4);
  for (const char* t = tail; *t; ++t) command[n++] = *t;
  out.put_chars(command, n);
}

class PrescribeDriver final : public RecordDriver {
 public:
  void open(DriverContext& ctx) override {
    RecordDriver::open(ctx);
    if (ctx.portrait()) {
      put_text(out(), "!R! UNIT C;SPO P;SLM 0;");
      put_text(out(), "SRM 20;STM 0;SBM 28.7;");
    } else {
      put_text(out(), "!R! UNIT C;SPO L;SLM 0;");
      put_text(out(), "SRM 28.7;STM 0;SBM 20;");
    }
    put_text(out(), "UNIT D;");
  }

  void vector(float x, float y, int opcode) override {
    if (opcode != DRAW && opcode != MOVE) return;
    char field[16];
    out().put_chars(opcode == DRAW ? "DAP " : "MAP ", 4);
    int n = format_int_width(field, int(x), 4);
    field[n++] = ',';
    out().put_chars(field, n);
    n = format_int_width(field, int(y), 4);
    field[n++] = ';';
    out().put_chars(field, n);
  }

  void fill_rect(float x1, float y1, float x2, float y2, int index) override {
    const int pattern = index % 10;
    if (pattern == 0) return;
    const float s = ctx_->scale;
    const int X1 = nint(x1 * s), Y1 = nint(y1 * s), X2 = nint(x2 * s), Y2 = nint(y2 * s);
    put_pair(out(), "MAP ", X1, Y1, "; ");
    char command[64] = "FPAT ";
    int n = 5;
    for (int row = 0; row < 8; ++row) {
      n += format_int_width(command + n, kPatterns[pattern - 1][row], 3);
      command[n++] = row < 7 ? ',' : ';';
    }
    command[n++] = ' ';
    out().put_chars(command, n);
    put_pair(out(), "BLK ", X2 - X1 + 1, Y2 - Y1 + 1, ";");
  }

  Outcome close() override {
    out().put_chars("RES;EXIT;", 9);
    return RecordDriver::close();
  }
};

}  // namespace

std::unique_ptr<Driver> make_prescribe_driver(const DeviceRow&) {
  return std::make_unique<PrescribeDriver>();
}

// Dots of 1/300 inch, the page fitted to the printable area of the sheet.
float prescribe_scale(const DeviceRow&, const ScaleInput& in) {
  const float W = float(in.page_width), H = float(in.page_height);
  const float fitted =
      H >= W ? std::min(2362 / W, 3390 / H) : std::min(3390 / W, 2362 / H);
  return std::min(fitted, 300.0f * in.scale_factor / 254.0f);
}

}  // namespace veltra
