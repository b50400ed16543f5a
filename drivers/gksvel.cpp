// GKSVEL line metafile (code 201): fixed-width numeric fields of ten
// characters, eight to a line. Coordinates are normalised to [0, 1];
// fields of 2 and above are operation and colour codes.
#include <cstdio>

#include "draw/draw_state.h"
#include "drivers/driver.h"
#include "kernel/format.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

constexpr int kField = 10;
constexpr int kNone = 0;

class GksvelDriver final : public Driver {
 public:
  void open() override {
    if (FILE* out = g.device.out) {
      const double k = g.device.scale_factor;
      std::fprintf(out, "%10.1f%10.1f\n", g.page.width / 100.0 * k, g.page.height / 100.0 * k);
    }
  }

  void vector(float x, float y, int opcode) override {
    if (opcode != DRAW && opcode != MOVE) return;
    put_field(x);
    put_field(y);
    if (opcode != last_operation_) {
      put_chars(opcode == DRAW ? " 2.0000000" : " 3.0000000", kField);
      last_operation_ = opcode;
    }
  }

  // Colour c (0 counts as 256) is q fields of 99 and then 9 + r, with
  // c = 89q + r and r in 1..89, so a field never reaches 99 otherwise.
  void set_colour(int index) override {
    if (index == pen_state.device_colour) return;
    const int c = index == 0 ? 256 : index;
    const int q = (c - 1) / 89, r = c - 89 * q;
    for (int i = 0; i < q; ++i) put_chars("99.0000000", kField);
    put_field(float(9 + r));
  }

  bool close() override {
    put_chars(" 9.0000000", kField);
    last_operation_ = kNone;
    return g.device.out != nullptr;
  }

 private:
  // One "%10.7f" field; each field is put on its own so that every line
  // holds eight of them.
  static void put_field(float value) {
    char field[64];
    put_chars(field, format_fixed(field, value, kField, 7));
  }

  int last_operation_ = kNone;
};

}  // namespace

std::unique_ptr<Driver> make_gksvel_driver() { return std::make_unique<GksvelDriver>(); }

}  // namespace veltra
