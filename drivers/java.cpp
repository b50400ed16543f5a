// Java applet source (code 701): one paint method whose statements draw
// the page in the pixels of an 853 x 603 (or 603 x 853) applet area.
#include <cstdio>
#include <cstring>
#include <string>

#include "draw/draw_state.h"
#include "draw/pen.h"
#include "drivers/driver.h"
#include "kernel/format.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

// The class name of an applet file: the file name after its directory
// part (up to the last slash, backslash or colon), cut at its first dot.
std::string java_class_name(const std::string& file_name) {
  const size_t cut = file_name.find_last_of("/\\:");
  std::string name = cut == std::string::npos ? file_name : file_name.substr(cut + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

// One source line built from literal pieces and integers.
class Statement {
 public:
  Statement& text(const char* s) {
    const size_t n = std::strlen(s);
    std::memcpy(buffer_ + n_, s, n);
    n_ += int(n);
    return *this;
  }
  Statement& number(int value) {
    n_ += format_int(buffer_ + n_, value);
    return *this;
  }
  Statement& numbers(int a, int b, int c) { return number(a).text(",").number(b).text(",").number(c); }
  void write(FILE* out) const { std::fwrite(buffer_, 1, size_t(n_), out); }

 private:
  char buffer_[128] = {};
  int n_ = 0;
};

class JavaDriver final : public Driver {
 public:
  void open() override;
  void vector(float x, float y, int opcode) override;
  void set_colour(int index) override;
  void fill_rect(float x1, float y1, float x2, float y2, int index) override;
  void erase() override;
  bool close() override;

 private:
  void next_statement();

  // A Java method holds at most 64 KB of code, so the drawing continues in
  // a chain of methods of this many statements each.
  static constexpr int kStatementsPerMethod = 1500;
  int last_x_ = 0, last_y_ = 0;
  int statements_ = 0, methods_ = 0;
};

void JavaDriver::next_statement() {
  if (++statements_ <= kStatementsPerMethod) return;
  statements_ = 1;
  ++methods_;
  std::fprintf(g.device.out, "    paint_%d (g);\n  }\n  private void paint_%d (Graphics g) {\n", methods_,
               methods_);
}

void JavaDriver::open() {
  FILE* out = g.device.out;
  if (!out) return;
  std::fprintf(out, "// VELTRA Java Metafile\n");
  std::fprintf(out, "// Creator: VELTRA %4.1f\n", double(kVersion));
  std::fprintf(out, "// Date   : %s, %s\n", date_string(), time_string());
  std::fprintf(out, "// Size   : %d %d\n", applet_width(), applet_height());
  std::fprintf(out, "\n");
  std::fprintf(out, "import java.applet.*;\n");
  std::fprintf(out, "import java.awt.*;\n\n");
  std::fprintf(out, "public class %s extends Applet {\n",
               java_class_name(g.device.output_name).c_str());
  std::fprintf(out, "public void paint(Graphics g) {\n");
}

void JavaDriver::vector(float x, float y, int opcode) {
  const int ix = int(x), iy = int(y);
  if (opcode == DRAW && g.device.out) next_statement();
  if (opcode == DRAW && g.device.out)
    Statement()
        .text("  g.drawLine (")
        .numbers(last_x_, last_y_, ix)
        .text(",")
        .number(iy)
        .text(");\n")
        .write(g.device.out);
  if (opcode == DRAW || opcode == MOVE) last_x_ = ix, last_y_ = iy;
}

void JavaDriver::set_colour(int index) {
  if (!g.device.out) return;
  next_statement();
  const unsigned rgb = colour_state.table[index];
  Statement()
      .text("  g.setColor (new Color (")
      .numbers(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF))
      .text("));\n")
      .write(g.device.out);
}

void JavaDriver::fill_rect(float x1, float y1, float x2, float y2, int index) {
  pen_flush();
  device_set_colour(index);
  if (!g.device.out) return;
  const float s = pen_state.device_scale;
  const int X1 = nint(x1 * s), Y1 = nint(y1 * s), X2 = nint(x2 * s), Y2 = nint(y2 * s);
  next_statement();
  Statement()
      .text("  g.fillRect (")
      .numbers(X1, Y1, X2 - X1 + 1)
      .text(",")
      .number(Y2 - Y1 + 1)
      .text(");\n")
      .write(g.device.out);
}

void JavaDriver::erase() {
  if (!g.device.out) return;
  next_statement();
  std::fprintf(g.device.out, "  g.clearRect (0,0,%d,%d);\n", applet_width(), applet_height());
}

bool JavaDriver::close() {
  if (!g.device.out) return false;
  std::fputs("  }\n}\n", g.device.out);
  if (!close_output()) {
    warning_text(36, g.device.output_name.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Driver> make_java_driver() { return std::make_unique<JavaDriver>(); }

}  // namespace veltra
