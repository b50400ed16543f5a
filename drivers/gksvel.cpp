// GKSVEL line metafile (code 201): fixed-width numeric fields of ten
// characters, eight to a line. Coordinates are normalised to [0, 1];
// fields of 2 and above are operation and colour codes.
#include <algorithm>
#include <cstdio>

#include "drivers/driver.h"
#include "kernel/format.h"
#include "kernel/kernel.h"

namespace veltra {

namespace {

constexpr int kField = 10;
constexpr int kNone = 0;

class GksvelDriver final : public RecordDriver {
 public:
  void open(DriverContext& ctx) override {
    RecordDriver::open(ctx);
    if (!has_file()) return;
    const double k = ctx.scale_factor;
    char line[64];
    const int n = c_snprintf(line, sizeof line, "%10.1f%10.1f\n", ctx.page_width / 100.0 * k,
                                ctx.page_height / 100.0 * k);
    out().write_text(line, size_t(n));
  }

  void vector(float x, float y, int opcode) override {
    if (opcode != DRAW && opcode != MOVE) return;
    put_field(x);
    put_field(y);
    if (opcode != last_operation_) {
      out().put_chars(opcode == DRAW ? " 2.0000000" : " 3.0000000", kField);
      last_operation_ = opcode;
    }
  }

  // Colour c (0 counts as 256) is q fields of 99 and then 9 + r, with
  // c = 89q + r and r in 1..89, so a field never reaches 99 otherwise.
  // A repeated colour is not written again.
  void set_colour(int index) override {
    if (index == colour_) return;
    colour_ = index;
    const int c = index == 0 ? 256 : index;
    const int q = (c - 1) / 89, r = c - 89 * q;
    for (int i = 0; i < q; ++i) out().put_chars("99.0000000", kField);
    put_field(float(9 + r));
  }

  Outcome close() override {
    out().put_chars(" 9.0000000", kField);
    last_operation_ = kNone;
    return RecordDriver::close();
  }

 private:
  // One "%10.7f" field; each field is put on its own so that every line
  // holds eight of them.
  void put_field(float value) {
    char field[64];
    out().put_chars(field, format_fixed(field, value, kField, 7));
  }

  int last_operation_ = kNone;
  int colour_ = 0;  // the page starts in colour 0
};

}  // namespace

std::unique_ptr<Driver> make_gksvel_driver(const DeviceRow&) {
  return std::make_unique<GksvelDriver>();
}

// The page's longer side becomes 1.
float gksvel_scale(const DeviceRow&, const ScaleInput& in) {
  return 1.0f / float(std::max(in.page_width, in.page_height));
}

}  // namespace veltra
