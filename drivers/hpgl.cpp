// HPGL plot files (codes 401 to 405): pen-up and pen-down commands in
// plotter units without blanks, the colour index as pen number. The codes
// 402 to 405 fit the page to a fixed plotter sheet.
#include <algorithm>

#include "drivers/driver.h"
#include "kernel/format.h"
#include "kernel/kernel.h"

namespace veltra {

namespace {

class HpglDriver final : public RecordDriver {
 public:
  // The pen count is declared so that readers accept the colour indices
  // above 8 as pen numbers.
  void open(DriverContext& ctx) override {
    RecordDriver::open(ctx);
    if (has_file()) out().write_text(" SP1;\n");
    out().put_chars("NP256;", 6);
  }

  void vector(float x, float y, int opcode) override {
    if (opcode != DRAW && opcode != MOVE) return;
    char command[32] = {'P', opcode == DRAW ? 'D' : 'U'};
    int n = 2;
    n += format_int(command + n, int(x));
    command[n++] = ',';
    n += format_int(command + n, int(y));
    command[n++] = ';';
    out().put_chars(command, n);
  }

  // A repeated colour is not written again.
  void set_colour(int index) override {
    if (index == colour_) return;
    colour_ = index;
    char command[16] = {'S', 'P'};
    int n = 2 + format_int(command + 2, index);
    command[n++] = ';';
    out().put_chars(command, n);
  }

  Outcome close() override {
    out().put_chars("PU0,0;", 6);
    return RecordDriver::close();
  }

 private:
  int colour_ = 0;  // the page starts in colour 0
};

}  // namespace

std::unique_ptr<Driver> make_hpgl_driver(const DeviceRow&) { return std::make_unique<HpglDriver>(); }

// Code 401 draws at 4 plotter units per plot unit; 402 to 405 fit the
// page to the A4 to A1 sheets, at most at that scale.
float hpgl_scale(const DeviceRow& row, const ScaleInput& in) {
  const float k = in.scale_factor;
  if (row.code == 401) return 4.0f * k;
  static const float sheets[4][2] = {{10870, 7600}, {15970, 10870}, {21360, 15970}, {30280, 21360}};
  const float W = float(in.page_width), H = float(in.page_height);
  const float lmax = std::max(W, H), lmin = std::min(W, H);
  const int sheet = std::clamp(row.code, 402, 405) - 402;
  const float fitted = std::min(sheets[sheet][0] / lmax, sheets[sheet][1] / lmin);
  return std::min(fitted, 4.0f * k);
}

}  // namespace veltra
