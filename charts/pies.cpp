// Pie charts: one filled sector per value, label boxes inside the sectors
// or outside with pointers, exploded sectors and legend entries.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "charts/axes.h"
#include "charts/text_services.h"
#include "charts/vectors.h"
#include "draw/fill.h"
#include "draw/outlines.h"
#include "draw/pen.h"
#include "draw/shield.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

constexpr int kLabelLines = kMaxLegendLines + 2;  // caller texts and two value lines
constexpr int kLabelChars = 200;                  // a text line or a number with its unit
constexpr float kLineSpacing = 1.5f;
constexpr int kAnchorDistance = 100;  // of outside labels beyond the radius
constexpr int kPointerDistance = 20;  // where the pointer ends beyond the radius
constexpr int kAlignedGap = 40 + 80;  // aligned columns beyond the radius
constexpr int kPointerArrow = 2301;
constexpr float kSmallestSector = 0.1f;  // degrees

enum PieLabelMode { kNoValue, kPercent, kData, kBoth };
enum PieLabelPosition { kInternal, kExternal, kAligned };

struct LabelBox {
  char lines[kLabelLines][kLabelChars + 1];
  int widths[kLabelLines];
  int count = 0;
  int width = 0, height = 0;
  int x = 0, y = 0;
};

// What every sector of one pie shares.
struct Pie {
  const char* cbuf;
  int nlin;
  int cx, cy, r;
  double sum;
  int h, f;
  bool labelled;
  int aligned_width;  // widest box when the labels stand in columns
};

// One sector: angles in degrees, the end not yet brought below 360.
struct Sector {
  int index;  // 1-based
  float value;
  float start, span, middle;
  int cx, cy;  // centre, moved out for a negative value
};

float radians(float degrees) { return degrees * kFloatDegToRad; }

// Line j (1-based) of the legend buffer without trailing blanks, empty
// beyond the buffer's lines or its terminator.
void legend_line(const char* cbuf, long long j, char* out) {
  const LegendState& l = legend_state();
  out[0] = '\0';
  if (!cbuf || j < 1 || j > l.lines) return;
  const int used = int(strnlen(cbuf, size_t(l.lines) * size_t(l.line_chars)));
  const int start = int(j - 1) * l.line_chars;
  const int count = std::min({l.line_chars, used - start, kLabelChars});
  if (count <= 0) return;
  std::memcpy(out, cbuf + start, size_t(count));
  out[count] = '\0';
  out[trimmed_length(out)] = '\0';
}

void add_line(LabelBox& b, const char* text) {
  if (trimmed_length(text) == 0) return;
  copy_bounded(b.lines[b.count], text, kLabelChars);
  b.widths[b.count] = text_width(text);
  ++b.count;
}

void add_number(LabelBox& b, float value, int decimals, const char* unit) {
  char text[kLabelChars + 1];
  const int length = format_number(value, decimals, text, kLabelChars - 2);
  copy_bounded(text + length, unit, kLabelChars - length);
  add_line(b, text);
}

// The caller's texts of the sector, then its value and/or percentage.
void build_label(const Pie& p, const Sector& s, LabelBox& b) {
  b.count = 0;
  const LabelOptions& o = label_options();
  const long long first = (long long)(s.index - 1) * p.nlin + 1;
  const long long last = std::min<long long>((long long)s.index * p.nlin, legend_state().lines);
  char text[kLabelChars + 1];
  for (long long j = first; j <= last; ++j) {
    legend_line(p.cbuf, j, text);
    add_line(b, text);
  }
  const float percent = float(100.0 * double(s.value) / p.sum);
  if (o.pie_mode == kData || o.pie_mode == kBoth) add_number(b, s.value, o.pie_data_decimals, " ");
  if (o.pie_mode == kPercent || o.pie_mode == kBoth)
    add_number(b, percent, o.pie_percent_decimals, " % ");
  if (b.count == 0) return;
  const float h = float(p.h), f = float(p.f);
  const int widest = *std::max_element(b.widths, b.widths + b.count);
  b.width = nint(0.75f * h + float(widest) + 2 * f);
  b.height = nint((float(b.count) - 0.5f) * kLineSpacing * h + h + 2 * f);
}

void draw_label_lines(const Pie& p, const LabelBox& b) {
  const float top = float(b.y + p.f) + float(nint(0.375f * float(p.h)));
  for (int j = 0; j < b.count; ++j) {
    const int y = nint(top + float(j) * kLineSpacing * float(p.h));
    draw_text(b.lines[j], b.x + (b.width - b.widths[j]) / 2, y, 0, p.h);
  }
}

// Radius of the circle in the triangle of the centre and the tangent to
// the arc at the middle direction; half the radius for half circles and
// more, the radius for the whole circle.
float inscribed_radius(float r, float span) {
  if (span >= 360.0f - kSmallestSector) return r;
  const float t = radians(0.5f * span);
  if (t >= 0.5f * kFloatPi) return 0.5f * r;
  const float s = std::sin(t);
  return r * s / (1 + s);
}

// Places the box in the sector when it fits and shields its interior
// while the sector is drawn; returns the shield, -1 when it did not fit.
int place_inside(const Pie& p, const Sector& s, LabelBox& b) {
  const float w = inscribed_radius(float(p.r), s.span);
  if (std::hypot(float(b.width), float(b.height)) > 2 * w) return -1;
  const float m = radians(s.middle), d = float(p.r) - w;
  b.x = nint(float(s.cx) + std::cos(m) * d - 0.5f * float(b.width));
  b.y = nint(float(s.cy) - std::sin(m) * d - 0.5f * float(b.height));
  draw_label_lines(p, b);
  return register_shield_rect(kShieldPie, b.x + p.f, b.y + p.f, b.width - 2 * p.f,
                              b.height - 2 * p.f, 0);
}

// Horizontal distance of the box from the anchor: smaller near the
// horizontal directions, where the box would otherwise stand far off.
int anchor_gap(float m) {
  const float d = std::min({std::fabs(m), std::fabs(m - 180), std::fabs(m - 360)});
  return d <= 10 ? 40 : d <= 30 ? 53 : 80;
}

// A framed box beside the pie, an arrow from its anchor to the sector and
// a line from the box to the anchor.
void place_outside(const Pie& p, const Sector& s, LabelBox& b, bool aligned) {
  const float m = radians(s.middle), c = std::cos(m), sn = std::sin(m);
  const float ax = float(s.cx) + c * float(p.r + kAnchorDistance);
  const float ay = float(s.cy) - sn * float(p.r + kAnchorDistance);
  const float px = float(s.cx) + c * float(p.r + kPointerDistance);
  const float py = float(s.cy) - sn * float(p.r + kPointerDistance);
  const bool right = s.middle <= 90 || s.middle > 270;
  if (aligned) {
    b.width = p.aligned_width;
    b.x = right ? s.cx + p.r + kAlignedGap : s.cx - p.r - kAlignedGap - b.width;
  } else {
    const int gap = anchor_gap(s.middle);
    b.x = right ? nint(ax) + gap : nint(ax) - gap - b.width;
  }
  b.y = nint(ay - 0.5f * float(b.height));
  if (p.f != 0) draw_frame_rect(b.x + p.f, b.y + p.f, b.width - 2 * p.f, b.height - 2 * p.f, p.f, 0);
  draw_label_lines(p, b);
  draw_arrow(ax, ay, px, py, kPointerArrow);
  plot_move(float(right ? b.x : b.x + b.width), ay);
  plot_draw(ax, ay);
}

// Draws the sector's label; returns the shield of an inside label or 0.
int draw_label(const Pie& p, const Sector& s) {
  LabelBox b;
  build_label(p, s, b);
  if (b.count == 0) return 0;
  const int position = label_options().pie_position;
  if (position == kInternal) {
    const int shield = place_inside(p, s, b);
    if (shield >= 0) return shield;
  }
  place_outside(p, s, b, position == kAligned);
  return 0;
}

int widest_label(const Pie& p, const float* xray, int n) {
  int widest = 0;
  LabelBox b;
  for (int i = 1; i <= n; ++i) {
    const Sector s{i, xray[i - 1], 0, 0, 0, 0, 0};
    build_label(p, s, b);
    if (b.count > 0) widest = std::max(widest, b.width);
  }
  return widest;
}

void apply_sector_attributes(int c) {
  const int mode = pie_state().attribute_mode;
  if (mode & kPieColours) select_colour(colour_state().curve_sequence[c - 1]);
  if (mode & kPiePatterns) select_valid_shading_pattern(bar_state().pattern_cycle[c - 1]);
}

void draw_pie(const Pie& p, const float* xray, int n) {
  const float total = float(p.sum);
  float a = 360.0f - 360.0f * std::fabs(xray[0]) / (2 * total);
  for (int i = 1; i <= n; ++i) {
    const int c = (i - 1) % kLegendEntries + 1;
    apply_sector_attributes(c);
    Sector s{i, xray[i - 1], a, 360.0f * std::fabs(xray[i - 1]) / total, 0, p.cx, p.cy};
    s.middle = a + 0.5f * s.span;
    if (xray[i - 1] < 0) {
      const float d = float(nint(8.0f * float(p.r) / 100.0f)), m = radians(s.middle);
      s.cx += int(d * std::cos(m));
      s.cy += int(-d * std::sin(m));
    }
    curve_state().area_entries = true;
    record_curve_attributes(c);
    const int shield = p.labelled ? draw_label(p, s) : 0;
    float e = a + s.span;
    if (e > 360) e -= 360;
    const bool tiny = s.span <= kSmallestSector || (i == 1 && std::fabs(a - 360) <= kSmallestSector);
    if (!tiny) draw_ellipse_arc(float(s.cx), float(s.cy), float(p.r), float(p.r), a, e, 0, 1, 1);
    if (shield) remove_shield_region(shield);
    if (shield_enabled(kShieldPie)) register_shield_sector(kShieldPie, s.cx, s.cy, p.r, a, a + s.span);
    a = e;
  }
}

}  // namespace

void pie_defaults() { pie_state() = PieState{}; }

void restore_pie_attributes() { pie_state().attribute_mode = PieState{}.attribute_mode; }

}  // namespace veltra

using namespace veltra;

extern "C" {

void piegrf(const char* cbuf, int nlin, const float* xray, int n) {
  if (check_level(1, 1, "piegrf")) return;
  if (n < 1 || !xray) {
    warning_int(2, n);
    return;
  }
  // The axis system only gives the pie its rectangle.
  AxisState& axes = axes_state();
  const bool no_drawing = axes.no_drawing;
  axes.no_drawing = true;
  graf(0, 5, 0, 1, 0, 5, 0, 1);
  axes.no_drawing = no_drawing;
  g().kernel.current_routine = "piegrf";
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += std::fabs(double(xray[i]));
  if (!std::isfinite(sum)) {
    warning_int(2, n);
    return;
  }
  if (sum <= double(kFloatTiny)) {
    warning(29);
    return;
  }
  Pie p{cbuf, std::max(nlin, 0), axes.x0 + axes.nx / 2, axes.y0 - axes.ny / 2,
        std::min(axes.nx, axes.ny) / 2, sum, text_state().height, axes.frame, false, 0};
  p.labelled = p.nlin > 0 || label_options().pie_mode != kNoValue;
  const int colour = colour_state().current;
  const FillSettingsScope kept_fill;
  if (p.labelled && label_options().pie_position == kAligned) p.aligned_width = widest_label(p, xray, n);
  draw_pie(p, xray, n);
  pen_flush();
  select_colour(colour);
}

void chnpie(const char* mode) {
  if (check_level(1, 3, "chnpie")) return;
  const int index = keyword_index("NONE+COLO+PATT+BOTH", 4, mode ? mode : "");
  if (index) pie_state().attribute_mode = index - 1;
}

}  // extern "C"
