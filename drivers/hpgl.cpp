// HPGL plot files (codes 401 to 405): pen-up and pen-down commands in
// plotter units without blanks, the colour index as pen number.
#include <cstdio>

#include "draw/draw_state.h"
#include "drivers/driver.h"
#include "kernel/format.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

class HpglDriver final : public Driver {
 public:
  // The pen count is declared so that readers accept the colour indices
  // above 8 as pen numbers.
  void open() override {
    if (g.device.out) std::fputs(" SP1;\n", g.device.out);
    put_chars("NP256;", 6);
  }

  void vector(float x, float y, int opcode) override {
    if (opcode != DRAW && opcode != MOVE) return;
    char command[32] = {'P', opcode == DRAW ? 'D' : 'U'};
    int n = 2;
    n += format_int(command + n, int(x));
    command[n++] = ',';
    n += format_int(command + n, int(y));
    command[n++] = ';';
    put_chars(command, n);
  }

  void set_colour(int index) override {
    if (index == pen_state.device_colour) return;
    char command[16] = {'S', 'P'};
    int n = 2 + format_int(command + 2, index);
    command[n++] = ';';
    put_chars(command, n);
  }

  bool close() override {
    put_chars("PU0,0;", 6);
    return g.device.out != nullptr;
  }
};

}  // namespace

std::unique_ptr<Driver> make_hpgl_driver(int) { return std::make_unique<HpglDriver>(); }

}  // namespace veltra
