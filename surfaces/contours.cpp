// Contour lines: the tracer over the grid cells, the line sink that draws
// lines with or without labels, the polygon collector of area fills, and
// the public routines contur, conclr and conlab (connpt is a pen routine).
#include "surfaces/contours.h"
#include "kernel/context.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "charts/axes.h"
#include "charts/chart_state.h"
#include "charts/curve_state.h"
#include "draw/pen.h"
#include "kernel/kernel.h"
#include "text/text.h"
#include "veltra.h"

namespace veltra {

void axis_to_plot(float x, float y, float* px, float* py) {
  *px = x, *py = y;
  user_to_plot_points(px, py, 1);
}

namespace {

// Walks the cells of one level. Grid points are (i, j) index pairs; a
// line is followed along the edge between a high point p1 and a low
// point p2, with the high side always on the same hand.
class Tracer {
 public:
  Tracer(const ContourGrid& grid, float level, ContourSink& sink, std::uint32_t* marks)
      : g_(grid), level_(level), sink_(sink), marks_(marks) {
    // Each cell is crossed at most twice per level, by lines through its
    // centre triangles: a budget that no consistent walk can exceed.
    budget_ = 2 * std::size_t(g_.nx) * std::size_t(g_.ny) + 16;
  }

  float z(int i, int j) const { return g_.z[std::size_t(i) * std::size_t(g_.ny) + std::size_t(j)]; }
  bool high(float v) const { return v > level_; }  // false for NaN: such values count as low
  bool high(int i, int j) const { return high(z(i, j)); }
  bool marked(int i, int j) const {
    const std::size_t k = std::size_t(i) + std::size_t(j) * std::size_t(g_.nx);
    return (marks_[k >> 5] >> (k & 31)) & 1u;
  }
  // Sets the mark of the edge ending at (i, j); false when it was set.
  bool mark(int i, int j) {
    const std::size_t k = std::size_t(i) + std::size_t(j) * std::size_t(g_.nx);
    const std::uint32_t bit = 1u << (k & 31);
    if (marks_[k >> 5] & bit) return false;
    marks_[k >> 5] |= bit;
    return true;
  }

  void follow(int i1, int j1, int i2, int j2);

 private:
  void through_centre(int& i1, int& j1, int& i2, int& j2, int i3, int j3, int i4, int j4);
  // The crossing of the level on the segment from (x1, y1, z1) to
  // (x2, y2, z2), one end high and the other low.
  void crossing(float x1, float y1, float z1, float x2, float y2, float z2) {
    point_between(x1, y1, x2, y2, share(z1, z2));
  }
  // Where the level lies between z1 and z2, as a share of the way from 1.
  float share(float z1, float z2) const {
    const float t = (z1 - level_) / (z1 - z2);
    return t >= 0.0f && t <= 1.0f ? t : 0.5f;  // an end that is NaN or infinite
  }
  void point_between(float x1, float y1, float x2, float y2, float t) {
    sink_.point(x1 - t * (x1 - x2), y1 - t * (y1 - y2), pen_);
    pen_ = kContourContinue;
  }
  void edge(int i1, int j1, int i2, int j2) {
    crossing(g_.x[i1], g_.y[j1], z(i1, j1), g_.x[i2], g_.y[j2], z(i2, j2));
  }
  bool inside(int i, int j) const { return i >= 0 && j >= 0 && i < g_.nx && j < g_.ny; }

  const ContourGrid& g_;
  float level_;
  ContourSink& sink_;
  std::uint32_t* marks_;
  std::size_t budget_;
  ContourPen pen_ = kContourStart;
};

// A side of the grid whose values all equal the level belongs to the
// level's lines, but it is no line of them: a line that meets such a side
// runs straight on to it, as far along it as the values beside it say,
// instead of turning along it through the cells' centres. Such a side
// only arises where the data are exactly at the level there (a function
// that is zero on the boundary, for its zero level).
void Tracer::follow(int i1, int j1, int i2, int j2) {
  pen_ = kContourStart;
  // A line that starts on the boundary at a point of the level may run
  // along a side of such points first; it is drawn from where it leaves.
  bool along_side = z(i2, j2) == level_;
  while (budget_ > 0) {
    --budget_;
    if (!along_side) edge(i1, j1, i2, j2);
    const int dx = i1 - i2, dy = j1 - j2;
    // The next corners: d turned by 90 degrees, (1,0) -> (0,1) -> (-1,0).
    const int rx = -dy, ry = dx;
    const int i3 = i2 + rx, j3 = j2 + ry, i4 = i1 + rx, j4 = j1 + ry;
    if (!inside(i3, j3)) return;          // the line has reached the boundary
    if (dx == 1 && !mark(i1, j1)) return;  // back on an edge already traced
    const float z1 = z(i1, j1), z2 = z(i2, j2), z3 = z(i3, j3), z4 = z(i4, j4);
    if (along_side) {
      if (z3 == level_ && !inside(i2 - dx, j2 - dy)) {
        // Still on the side: the cell's values vary only along P1-P4.
        if (high(z4)) {
          i1 = i4, j1 = j4, i2 = i3, j2 = j3;
          continue;
        }
        point_between(g_.x[i2], g_.y[j2], g_.x[i3], g_.y[j3], share(z1, z4));
        along_side = false;
        i2 = i4, j2 = j4;
        continue;
      }
      along_side = false;
      edge(i1, j1, i2, j2);
    }
    // The far side on the boundary with both corners at the level: the
    // values vary only along the near side, so the line runs straight on.
    if (z3 == level_ && z4 == level_ && !inside(i3 + rx, j3 + ry)) {
      point_between(g_.x[i4], g_.y[j4], g_.x[i3], g_.y[j3], share(z1, z2));
      return;
    }
    through_centre(i1, j1, i2, j2, i3, j3, i4, j4);
  }
}

// The line through the cell's four triangles around its centre, from the
// edge P1-P2 to the edge it leaves by, which becomes P1-P2.
void Tracer::through_centre(int& i1, int& j1, int& i2, int& j2, int i3, int j3, int i4, int j4) {
  const float z1 = z(i1, j1), z2 = z(i2, j2), z3 = z(i3, j3), z4 = z(i4, j4);
  const float cx = (g_.x[i1] + g_.x[i3]) * 0.5f, cy = (g_.y[j1] + g_.y[j3]) * 0.5f;
  const float zc = (z2 + z1 + z3 + z4) / 4.0f;
  if (high(zc)) {
    crossing(cx, cy, zc, g_.x[i2], g_.y[j2], z2);
    if (high(z3)) {
      i1 = i3, j1 = j3;
    } else {
      crossing(cx, cy, zc, g_.x[i3], g_.y[j3], z3);
      if (high(z4)) {
        i1 = i4, j1 = j4, i2 = i3, j2 = j3;
      } else {
        crossing(cx, cy, zc, g_.x[i4], g_.y[j4], z4);
        i2 = i4, j2 = j4;
      }
    }
  } else {
    crossing(g_.x[i1], g_.y[j1], z1, cx, cy, zc);
    if (!high(z4)) {
      i2 = i4, j2 = j4;
    } else {
      crossing(g_.x[i4], g_.y[j4], z4, cx, cy, zc);
      if (!high(z3)) {
        i1 = i4, j1 = j4, i2 = i3, j2 = j3;
      } else {
        crossing(g_.x[i3], g_.y[j3], z3, cx, cy, zc);
        i1 = i3, j1 = j3;
      }
    }
  }
}

// ---- the line sink: drawing, with or without labels -----------------------

constexpr int kLookahead = 100;
constexpr float kGapMargin = 0.5f;        // of the character height, on each side
constexpr float kFirstLabel = 100.0f;     // line length before the first label
constexpr float kLaterLabel = 500.0f;     // line length between labels
constexpr float kStraightness = 5.0f;     // degrees between segments
constexpr float kDetour = 1.5f;           // path length per chord of a label zone
constexpr float kRadians = 3.14159265358979f / 180.0f;

struct LineDrawer {
  ContourToPlot to_plot = axis_to_plot;
  bool labels = false;
  float level = 0;
  float length = 0;  // L: the label's width plus its gap margins
  float h = 0, margin = 0;
  // The line under way, in plot coordinates.
  float px = 0, py = 0, a_prev = 0;
  bool a_known = false;
  float run = 0, due = kFirstLabel;
  bool collecting = false;
  float sx = 0, sy = 0, zone = 0;
  float bx[kLookahead], by[kLookahead];
  int bn = 0;

  void flush_buffer() {
    for (int k = 0; k < bn; ++k) plot_draw(bx[k], by[k]);
    bn = 0;
  }
  void point(float x, float y, int pen);
  void collect(float x, float y, float s);
  void place_label();
  void draw_label(float ax, float ay, float bx_, float by_);
};

const ContextSlot<LineDrawer> drawer_slot;
LineDrawer& drawer() { return drawer_slot.get(); }

// Direction of a segment in degrees, counter-clockwise on the page, in
// (-90, 90]: plot y grows downwards.
float line_angle(float dx, float dy) {
  return dx == 0 ? 90.0f : -std::atan(dy / dx) / kRadians;
}

void LineDrawer::point(float x, float y, int pen) {
  if (pen == kContourStart) {
    flush_buffer();
    run = 0, due = kFirstLabel, collecting = false, a_known = false;
    px = x, py = y;
    plot_move(x, y);
    return;
  }
  if (pen == kContourFinish) {
    flush_buffer();
    return;
  }
  if (!labels) {
    plot_draw(x, y);
    return;
  }
  const float dx = x - px, dy = y - py;
  const float s = std::hypot(dx, dy);
  const float a = line_angle(dx, dy);
  const bool straight = a_known && std::fabs(a - a_prev) <= kStraightness;
  a_prev = a, a_known = true;
  const float from_x = px, from_y = py;
  px = x, py = y;
  if (!collecting) {
    run += s;
    if (run < due || !straight) {
      plot_draw(x, y);
      return;
    }
    collecting = true;
    sx = from_x, sy = from_y, zone = 0, due = kLaterLabel;
  }
  collect(x, y, s);
}

void LineDrawer::collect(float x, float y, float s) {
  if (bn < kLookahead) ++bn;
  bx[bn - 1] = x, by[bn - 1] = y;
  const float c = std::hypot(x - sx, y - sy);
  if (c < 2 * length) {
    zone += s;
    if (zone <= kDetour * c) return;
    // Too curved here: draw what was collected, start a new zone.
    flush_buffer();
    sx = x, sy = y, zone = 0;
    return;
  }
  if (bn == 1) {
    flush_buffer();
    sx = x, sy = y, zone = 0;
    return;
  }
  place_label();
  bn = 0;
  collecting = false, run = 0;
}

void LineDrawer::place_label() {
  float ax = sx, ay = sy;
  int kb = bn - 1;
  for (int k = 0; k < bn; ++k) {
    const float d = std::hypot(bx[k] - sx, by[k] - sy);
    if (d < 0.5f * length) {
      plot_draw(bx[k], by[k]);
      ax = bx[k], ay = by[k];
    } else if (d >= 1.5f * length) {
      kb = k;
      break;
    }
  }
  const float ex = bx[kb], ey = by[kb];
  const float dx = ex - ax, dy = ey - ay;
  const float c = std::hypot(dx, dy);
  if (c > 0) {
    const float ux = dx / c, uy = dy / c;
    plot_draw(ax + 0.5f * (c - length) * ux, ay + 0.5f * (c - length) * uy);
    draw_label(ax, ay, ex, ey);
    plot_move(ax + 0.5f * (c + length) * ux, ay + 0.5f * (c + length) * uy);
  }
  for (int k = kb; k < bn; ++k) plot_draw(bx[k], by[k]);
}

// The label centred between A and B, upright and parallel to A-B.
void LineDrawer::draw_label(float ax, float ay, float bx_, float by_) {
  const float dx = bx_ - ax, dy = by_ - ay;
  const float c = std::hypot(dx, dy);
  const float phi = line_angle(dx, dy) * kRadians;
  float x0 = ax, y0 = ay;  // the end the text starts at
  if (dx < 0 || (dx == 0 && by_ > ay)) x0 = bx_, y0 = by_;
  const float cs = std::cos(phi), sn = std::sin(phi);
  const float along = 0.5f * (c - length + margin);
  const float tx = x0 + along * cs, ty = y0 - along * sn;
  const int nx = int(bounded_plot_value(dx == 0 ? tx - 0.5f * h : tx - sn * 0.5f * h));
  const int ny = int(bounded_plot_value(dx == 0 ? ty : ty - cs * 0.5f * h));
  pen_flush();
  set_angle(int(std::lround(phi / kRadians)));
  const bool saved_check = text_state().no_page_check;
  text_state().no_page_check = true;
  if (label_options().contour_label_kind == 1)
    draw_string(contour_state().label_text, nx, ny);
  else
    draw_number_at(level, label_options().contour_decimals, nx, ny);
  text_state().no_page_check = saved_check;
}

class LineSink final : public ContourSink {
 public:
  void point(float x, float y, ContourPen pen) override {
    contour_state().pen = pen;
    contour_point(x, y);
  }
  void finish() override {
    contour_state().pen = kContourFinish;
    contour_point(0, 0);
  }
};

}  // namespace

void contour_point(float x, float y) {
  const int pen = contour_state().pen;
  if (pen == kContourFinish) {
    drawer().point(0, 0, pen);
    return;
  }
  float px = 0, py = 0;
  drawer().to_plot(x, y, &px, &py);
  drawer().point(px, py, pen);
  if (pen == kContourStart) contour_state().pen = kContourContinue;
}

int trace_contour_level(const ContourGrid& grid, float zlev, ContourSink& sink) {
  const int nx = grid.nx, ny = grid.ny;
  if (nx < 2 || ny < 2 || !grid.x || !grid.y || !grid.z) {
    sink.finish();
    return 0;
  }
  const std::size_t words = (std::size_t(nx) * std::size_t(ny) + 31) / 32;
  auto* marks = static_cast<std::uint32_t*>(std::calloc(words, sizeof(std::uint32_t)));
  if (!marks) {
    warning(53);
    return 1;
  }
  Tracer t(grid, zlev, sink, marks);
  // Open lines start on the boundary, walked counter-clockwise, where the
  // walk goes from low to high.
  for (int i = 1; i < nx; ++i)
    if (t.high(i, 0) && !t.high(i - 1, 0)) t.follow(i, 0, i - 1, 0);
  for (int j = 1; j < ny; ++j)
    if (t.high(nx - 1, j) && !t.high(nx - 1, j - 1)) t.follow(nx - 1, j, nx - 1, j - 1);
  for (int i = nx - 2; i >= 0; --i)
    if (t.high(i, ny - 1) && !t.high(i + 1, ny - 1)) t.follow(i, ny - 1, i + 1, ny - 1);
  for (int j = ny - 2; j >= 0; --j)
    if (t.high(0, j) && !t.high(0, j + 1)) t.follow(0, j, 0, j + 1);
  // Closed lines: an inner horizontal edge, low to high, not yet crossed.
  for (int j = 1; j < ny - 1; ++j)
    for (int i = 1; i < nx; ++i)
      if (t.high(i, j) && !t.high(i - 1, j) && !t.marked(i, j)) t.follow(i, j, i - 1, j);
  std::free(marks);
  sink.finish();
  return 0;
}

int contour_level(const float* xray, int nx, const float* yray, int ny, const float* zmat,
                  float zlev, ContourToPlot to_plot) {
  LineDrawer& d = drawer();
  d.to_plot = to_plot ? to_plot : axis_to_plot;
  d.labels = label_options().contour_label_mode == 1;
  d.level = zlev;
  d.bn = 0;
  if (d.labels) {
    int width = 0;
    if (label_options().contour_label_kind == 1) {
      width = text_width(contour_state().label_text);
    } else {
      char text[64];
      format_number(zlev, label_options().contour_decimals, text, int(sizeof text) - 1);
      width = text_width(text);
    }
    d.h = float(text_state().height);
    d.margin = 2 * kGapMargin * d.h;
    d.length = float(width) + d.margin;
  }
  LineSink sink;
  const int result = trace_contour_level(ContourGrid{xray, nx, yray, ny, zmat}, zlev, sink);
  d.to_plot = axis_to_plot;
  return result;
}

// ---- the polygon collector -------------------------------------------------

ContourPolygonCollector::~ContourPolygonCollector() {
  std::free(x_);
  std::free(y_);
}

bool ContourPolygonCollector::grow() {
  const int capacity = capacity_ ? capacity_ * 2 : 2000;
  if (capacity < capacity_) return false;
  auto* x = static_cast<float*>(std::realloc(x_, std::size_t(capacity) * sizeof(float)));
  if (x) x_ = x;
  auto* y = x ? static_cast<float*>(std::realloc(y_, std::size_t(capacity) * sizeof(float))) : nullptr;
  if (y) y_ = y;
  if (!x || !y) return false;
  capacity_ = capacity;
  return true;
}

void ContourPolygonCollector::close_polygon() {
  if (n_ >= 3 && std::fabs(x_[n_ - 1] - x_[0]) < 1.0f && std::fabs(y_[n_ - 1] - y_[0]) < 1.0f)
    fill_(x_, y_, n_, data_);
  n_ = 0;
}

void ContourPolygonCollector::point(float x, float y, ContourPen pen) {
  if (failed_) return;
  if (pen == kContourStart) close_polygon();
  if (n_ == capacity_ && !grow()) {
    warning(53);
    failed_ = true;
    n_ = 0;
    return;
  }
  to_plot_(x, y, &x_[n_], &y_[n_]);
  ++n_;
}

const ContextSlot<ContourState> contour_state_slot;

}  // namespace veltra

using namespace veltra;

extern "C" {

void contur(const float* xray, int nx, const float* yray, int ny, const float* zmat, float zlev) {
  if (check_level(2, 3, "contur")) return;
  if (nx < 1 || ny < 1 || !xray || !yray || !zmat) {
    warning_int(2, nx < 1 ? nx : ny);
    return;
  }
  if (check_log_positive(xray, nx, 0) || check_log_positive(yray, ny, 1)) return;
  CurveState& c = curve_state();
  const int saved_increment = c.symbol_increment;
  c.symbol_increment = 0;
  c.area_entries = false;
  if (c.record) {
    record_curve_attributes(c.legend_count);
    c.record = false;
  }
  clip_to_axis_system(0);
  contour_level(xray, nx, yray, ny, zmat, zlev);
  pen_flush();
  clip_to_axis_system(1);
  set_angle(0);
  advance_curve_counters();
  c.symbol_increment = saved_increment;
}

void conclr(const int* nclr, int n) {
  if (check_level(1, 3, "conclr")) return;
  if (n < 0 || n > kContourColours || (n > 0 && !nclr)) {
    warning_int(2, n);
    return;
  }
  for (int i = 0; i < n; ++i) contour_state().colours[i] = nclr[i];
  contour_state().colour_count = n;
}

void conlab(const char* cstr) {
  if (check_level(1, 3, "conlab")) return;
  if (!cstr) cstr = "";
  std::size_t n = 0;
  while (n < std::size_t(kContourLabelChars) && cstr[n]) ++n;
  std::memcpy(contour_state().label_text, cstr, n);
  contour_state().label_text[n] = '\0';
}

}  // extern "C"
