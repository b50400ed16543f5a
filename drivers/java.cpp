// Java applet source (code 701). Only erase and the trailer are written
// so far.
#include <cstdio>

#include "draw/pen.h"
#include "drivers/driver.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

class JavaDriver final : public Driver {
 public:
  void erase() override {
    if (g.device.out)
      std::fprintf(g.device.out, "  g.clearRect (0,0,%d,%d);\n", applet_width(), applet_height());
  }
  bool close() override {
    if (!g.device.out) return false;
    std::fputs("  }\n}\n", g.device.out);
    if (!close_output()) {
      warning_text(36, g.device.output_name.c_str());
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<Driver> make_java_driver() { return std::make_unique<JavaDriver>(); }

}  // namespace veltra
