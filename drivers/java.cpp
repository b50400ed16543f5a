// Java applet source (code 701): one paint method whose statements draw
// the page in the pixels of an 853 x 603 (or 603 x 853) applet area.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "drivers/driver.h"
#include "kernel/format.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

// The class name of an applet file: the file name after its directory
// part (up to the last slash, backslash or colon), cut at its first dot.
// Characters a Java name cannot hold become '_', and a name that would
// start with a digit or be empty gets a leading '_', so the source always
// compiles.
std::string java_class_name(const std::string& file_name) {
  const size_t cut = file_name.find_last_of("/\\:");
  std::string name = cut == std::string::npos ? file_name : file_name.substr(cut + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  for (char& c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
    if (!letter && !(c >= '0' && c <= '9')) c = '_';
  }
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name.insert(name.begin(), '_');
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
  void write(RecordFile& out) const { out.write_text(buffer_, size_t(n_)); }

 private:
  char buffer_[128] = {};
  int n_ = 0;
};

class JavaDriver final : public RecordDriver {
 public:
  void open(DriverContext& ctx) override;
  void vector(float x, float y, int opcode) override;
  void set_colour(int index) override;
  void fill_rect(float x1, float y1, float x2, float y2, int index) override;
  void erase() override;
  Outcome close() override;

 private:
  void next_statement();
  void write_colour(int index);
  int width() const { return applet_width(ctx_->page_width, ctx_->page_height); }
  int height() const { return applet_height(ctx_->page_width, ctx_->page_height); }

  // A Java method holds at most 64 KB of code, so the drawing continues in
  // a chain of methods of this many statements each.
  static constexpr int kStatementsPerMethod = 1500;
  int last_x_ = 0, last_y_ = 0;
  int statements_ = 0, methods_ = 0;
};

// Source lines formatted in the order they appear.
template <typename... Args>
void write_line(RecordFile& out, const char* format, Args... args) {
  char line[256];
  const int n = c_snprintf(line, sizeof line, format, args...);
  out.write_text(line, size_t(std::clamp(n, 0, int(sizeof line) - 1)));
}

void JavaDriver::next_statement() {
  if (++statements_ <= kStatementsPerMethod) return;
  statements_ = 1;
  ++methods_;
  write_line(out(), "    paint_%d (g);\n  }\n  private void paint_%d (Graphics g) {\n", methods_,
             methods_);
}

void JavaDriver::open(DriverContext& ctx) {
  RecordDriver::open(ctx);
  if (!has_file()) return;
  RecordFile& out = this->out();
  out.write_text("// VELTRA Java Metafile\n");
  write_line(out, "// Creator: VELTRA %4.1f\n", double(kVersion));
  write_line(out, "// Date   : %s, %s\n", date_string(), time_string());
  write_line(out, "// Size   : %d %d\n", width(), height());
  out.write_text("\n");
  out.write_text("import java.applet.*;\n");
  out.write_text("import java.awt.*;\n\n");
  write_line(out, "public class %s extends Applet {\n", java_class_name(*ctx.output_name).c_str());
  out.write_text("public void paint(Graphics g) {\n");
}

void JavaDriver::vector(float x, float y, int opcode) {
  const int ix = int(x), iy = int(y);
  if (opcode == DRAW && has_file()) {
    next_statement();
    Statement()
        .text("  g.drawLine (")
        .numbers(last_x_, last_y_, ix)
        .text(",")
        .number(iy)
        .text(");\n")
        .write(out());
  }
  if (opcode == DRAW || opcode == MOVE) last_x_ = ix, last_y_ = iy;
}

void JavaDriver::write_colour(int index) {
  if (!has_file()) return;
  next_statement();
  const unsigned rgb = ctx_->palette[index];
  Statement()
      .text("  g.setColor (new Color (")
      .numbers(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF))
      .text("));\n")
      .write(out());
}

void JavaDriver::set_colour(int index) { write_colour(index); }

// The rectangle's colour stays the current one for what follows.
void JavaDriver::fill_rect(float x1, float y1, float x2, float y2, int index) {
  write_colour(index);
  if (!has_file()) return;
  const float s = ctx_->scale;
  const int X1 = nint(x1 * s), Y1 = nint(y1 * s), X2 = nint(x2 * s), Y2 = nint(y2 * s);
  next_statement();
  Statement()
      .text("  g.fillRect (")
      .numbers(X1, Y1, X2 - X1 + 1)
      .text(",")
      .number(Y2 - Y1 + 1)
      .text(");\n")
      .write(out());
}

void JavaDriver::erase() {
  if (!has_file()) return;
  next_statement();
  write_line(out(), "  g.clearRect (0,0,%d,%d);\n", width(), height());
}

Outcome JavaDriver::close() {
  if (has_file()) out().write_text("  }\n}\n");
  return RecordDriver::close();
}

}  // namespace

std::unique_ptr<Driver> make_java_driver(const DeviceRow&) { return std::make_unique<JavaDriver>(); }

// The page fitted to the applet area.
float applet_scale(const DeviceRow&, const ScaleInput& in) {
  return fit_area(in, float(applet_width(in.page_width, in.page_height)),
                  float(applet_height(in.page_width, in.page_height)));
}

}  // namespace veltra
