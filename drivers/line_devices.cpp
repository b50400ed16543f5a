// Trailers of the line and plotter-language devices (GKSVEL metafile,
// Prescribe, HPGL) and of the Java applet source. Their drawing commands
// are written by the full drivers; until those exist these devices get a
// well-formed end of file.
#include "draw/pen.h"
#include "drivers/driver.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

class RecordTrailerDriver final : public Driver {
 public:
  explicit RecordTrailerDriver(const char* trailer) : trailer_(trailer) {}
  bool close() override {
    put_chars(trailer_, int(std::char_traits<char>::length(trailer_)));
    return g.device.out != nullptr;
  }

 private:
  const char* trailer_;
};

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

std::unique_ptr<Driver> make_gksvel_driver() {
  return std::make_unique<RecordTrailerDriver>(" 9.0000000");
}
std::unique_ptr<Driver> make_prescribe_driver() {
  return std::make_unique<RecordTrailerDriver>("RES;EXIT;");
}
std::unique_ptr<Driver> make_hpgl_driver() { return std::make_unique<RecordTrailerDriver>("PU0,0;"); }
std::unique_ptr<Driver> make_java_driver() { return std::make_unique<JavaDriver>(); }

}  // namespace veltra
