// Legends of curves: a framed box with a title and one line per legend
// entry, a sample of the curve's line, symbol or shading and its text.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "charts/axes.h"
#include "charts/text_services.h"
#include "draw/fill.h"
#include "draw/pen.h"
#include "draw/shield.h"
#include "draw/symbols.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

// Keeps the entry texts in a character buffer owned by the caller and the settings in
// legend_state(), then measures and draws the box from both. legini comes first and resets the
// state, leglin fills in lines, legtit and legpos are optional, and legend draws; without legini
// the others stop with a warning. Samples come from the entries recorded in curve_state() and are
// matched to the texts by position. Sizes follow the current text height, and legend works out the
// box again when it draws.
constexpr float kLineSpacing = 1.5f;
constexpr float kSymbolFactor = 0.8f;

float line_spacing() { return kLineSpacing * float(text_state().height); }

// A line factor of practically zero switches the samples off.
bool has_samples() { return std::fabs(legend_state().line_factor) > 0.001f; }

int sample_length() { return int(legend_state().line_factor * float(text_state().height)); }

// Characters of the caller's buffer in use: lines that were never given
// lie beyond its terminator and count as empty.
int buffer_length(const char* cbuf) {
  if (!cbuf) return 0;
  const LegendState& l = legend_state();
  // The search is bounded by the full size because a completely filled buffer has no terminator.
  return int(strnlen(cbuf, size_t(l.lines) * size_t(l.line_chars)));
}

// Line i (1-based) without trailing blanks; returns its length.
int line_text(const char* cbuf, int i, char* out) {
  // out needs room for line_chars + 1 characters. Arrays of kMaxLegendChars + 1 are enough, since
  // legini refuses longer lines.
  const LegendState& l = legend_state();
  const int start = (i - 1) * l.line_chars;
  const int count = std::min(l.line_chars, buffer_length(cbuf) - start);
  if (count <= 0) {
    out[0] = '\0';
    return 0;
  }
  std::memcpy(out, cbuf + start, size_t(count));
  out[count] = '\0';
  const int length = trimmed_length(out);
  out[length] = '\0';
  return length;
}

int widest_line(const char* cbuf) {
  char text[kMaxLegendChars + 1];
  int widest = 0;
  for (int i = 1; i <= legend_state().lines; ++i)
    if (line_text(cbuf, i, text) > 0) widest = std::max(widest, text_width(text));
  return widest;
}

int title_width() { return legend_state().title[0] ? text_width(legend_state().title) : 0; }

// Writes text into line i, padded with blanks, and keeps the buffer
// terminated after the last line given so far.
void store_line(char* cbuf, const char* text, int length, int i) {
  const LegendState& l = legend_state();
  const int used = buffer_length(cbuf);
  const int start = (i - 1) * l.line_chars, end = start + l.line_chars;
  if (used < start) std::memset(cbuf + used, ' ', size_t(start - used));
  std::memcpy(cbuf + start, text, size_t(length));
  std::memset(cbuf + start + length, ' ', size_t(l.line_chars - length));
  // The terminator is written only when the used part grows, so rewriting an earlier line does not
  // cut off later ones. After the last line there is no room for it.
  if (end > used && end < l.lines * l.line_chars) cbuf[end] = '\0';
}

bool legend_ready() {
  if (legend_state().initialised) return true;
  warning(15);
  return false;
}

// Symbols move left by this much when no entry shows a line.
int symbol_shift() {
  // Only lines that have a recorded entry count, as the others get no sample.
  const int entries = std::min(legend_state().lines, curve_state().entry_count);
  if (entries == 0) return 0;
  for (int i = 0; i < entries; ++i)
    if (curve_state().entries[i].line_type >= 0) return 0;
  return int(kSymbolFactor * float(text_state().height));
}

// Upper left corner of the box; false after a warning.
bool box_position(int ncor, int width, int height, int* x, int* y) {
  const LegendState& l = legend_state();
  // A position from legpos wins, and ncor is then not even checked.
  if (l.position_set) {
    *x = l.x, *y = l.y;
    return true;
  }
  if (check_range(ncor, 1, 8)) return false;
  const float m = 0.5f * float(text_state().height);
  const AxisState& a = axes_state();
  const float w = float(width), h = float(height);
  const float page_w = float(g().page.width), page_h = float(g().page.height);
  // The margin is half the text height, and y grows downwards. With a page 2970 wide, a box of 500
  // and text height 36, the right-hand x is 2970 - 500 - 18 = 2452.
  const float left_page = m, right_page = page_w - w - m;
  const float top_page = m, bottom_page = page_h - h - m;
  const float left_axes = float(a.x0) + m, right_axes = float(a.right_edge) - w - m;
  const float top_axes = float(a.top_edge) + m, bottom_axes = float(a.y0) - h - m;
  // The row is the corner number minus one: 1 to 4 run round the page from the lower left, 5 to 8
  // round the axis system in the same order.
  const float corners[8][2] = {{left_page, bottom_page}, {right_page, bottom_page},
                               {right_page, top_page},   {left_page, top_page},
                               {left_axes, bottom_axes}, {right_axes, bottom_axes},
                               {right_axes, top_axes},   {left_axes, top_axes}};
  *x = int(corners[ncor - 1][0]);
  *y = int(corners[ncor - 1][1]);
  // Page corners are measured from the page edge and must be made relative to the plot origin; the
  // axis corners need no such step.
  if (ncor <= 4) *x -= pen_state().origin_x, *y -= pen_state().origin_y;
  return true;
}

// Overwrites the shared line state and leaves restoring it to draw_samples.
void draw_line_sample(const LegendEntry& e, int x, float ys) {
  LineState& line = line_state();
  line.line_type = e.line_type;
  line.pattern_length = e.pattern_length;
  std::copy(e.pattern, e.pattern + e.pattern_length, line.pattern);
  for (int p = 1; p <= e.passes; ++p) {
    // Integer division spreads the passes around the centre: 0, 1, -1, 2, -2 for p = 1 to 5.
    // Restarting the dashes in each pass keeps them level with each other, so they join into one
    // thick line.
    pen_state().line_offset = float((p % 2 ? -p : p) / 2);
    reset_dash_phase();
    plot_move(float(x), ys);
    plot_draw(float(x + sample_length()), ys);
  }
  pen_state().line_offset = 0;
}

void draw_area_sample(const LegendEntry& e, int x, float ys) {
  const int h = text_state().height;
  select_valid_shading_pattern(e.fill_pattern);
  select_line_type(0);
  // ys is the middle of the text line, so the area is as high as the text.
  const int top = int(ys - 0.5f * float(h)), right = x + sample_length();
  const int xs[4] = {x, right, right, x};
  const int yv[4] = {top, top, top + h - 1, top + h - 1};
  fill_area(xs, yv, 4);
}

// The samples of the recorded entries, one per line from ys on.
void draw_samples(int x, float ys, int shift) {
  const int saved_colour = colour_state().current;
  const LineState saved_line = line_state();
  const FillSettingsScope kept_fill;
  const int saved_size = symbol_state().size;
  symbol_state().size = int(kSymbolFactor * float(text_state().height));
  const int entries = std::min(legend_state().lines, curve_state().entry_count);
  // The step to the next line stands in the loop header, so it also happens after the continue for
  // filled entries.
  for (int i = 0; i < entries; ++i, ys += line_spacing()) {
    const LegendEntry& e = curve_state().entries[i];
    if (colour_state().current != e.colour) select_colour(e.colour);
    // A filled entry shows its shading alone, without line or symbol.
    if (e.fill_pattern >= 0) {
      draw_area_sample(e, x, ys);
      continue;
    }
    if (e.line_type >= 0) draw_line_sample(e, x, ys);
    if (e.symbol >= 0) draw_symbol(e.symbol, (x + x + sample_length()) / 2 - shift, int(ys));
  }
  if (colour_state().current != saved_colour) select_colour(saved_colour);
  line_state() = saved_line;
  symbol_state().size = saved_size;
}

void draw_texts(const char* cbuf, int x, int y) {
  const int h = text_state().height;
  char text[kMaxLegendChars + 1];
  // Empty lines are skipped but keep their row, because y is computed from i.
  for (int i = 1; i <= legend_state().lines; ++i)
    if (line_text(cbuf, i, text) > 0)
      draw_text(text, x, int(float(y) + float(i - 1) * line_spacing()), 0, h);
}

}  // namespace

// Also sets title_wider, which legend reads afterwards. With text height 36, a widest line of 300
// and samples, the width is 54 + 300 + 180 = 534; a title of 600 raises it to 654. Without a
// buffer the width stored by leglin is used.
int legend_box_width(const char* cbuf) {
  LegendState& l = legend_state();
  const int h = text_state().height, frame = axes_state().frame;
  const float q = line_spacing();
  const int widest = cbuf ? widest_line(cbuf) : l.widest;
  int width = int(q + float(widest));
  if (has_samples()) width += int(5.0f * float(h));
  const int title = title_width();
  l.title_wider = title > width;
  if (l.title_wider) width = int(q + float(title));
  // A positive frame lies inside the box and adds to its size, a negative one does not.
  if (frame > 0) width += 2 * frame;
  return width;
}

// Three lines and a title at text height 36 give 36 + 162 + 81 = 279 without a frame.
int legend_box_height() {
  const LegendState& l = legend_state();
  const int h = text_state().height, frame = axes_state().frame;
  const float q = line_spacing();
  float height = float(h) + q * float(l.lines);
  if (l.title[0]) height += 1.5f * q;
  return int(height + 0.5f) + (frame > 0 ? 2 * frame : 0);
}

// Uses the size stored by leglin and, without legpos, the upper right corner of the axis system,
// which is corner 7 in box_position.
void shield_legend_box() {
  const LegendState& l = legend_state();
  if (!l.initialised || !shield_enabled(kShieldLegend)) return;
  const float m = 0.5f * float(text_state().height);
  int x = l.x, y = l.y;
  if (!l.position_set) {
    x = int(float(axes_state().right_edge - l.box_width) - m);
    y = int(float(axes_state().top_edge) + m);
  }
  register_shield_rect(kShieldLegend, x, y, l.box_width, l.box_height, 0);
}

// The legend settings outlive velini: only legini resets them.
void legend_defaults() {}

}  // namespace veltra

using namespace veltra;

extern "C" {

// The caller's buffer must hold nlin * nmax characters, and later calls have to pass the same one.
// The reset also drops an earlier title and position.
void legini(char* cbuf, int nlin, int nmax) {
  if (check_level(1, 3, "legini")) return;
  if (check_range(nlin, 1, kMaxLegendLines) || check_range(nmax, 1, kMaxLegendChars)) return;
  legend_state() = LegendState{};
  legend_state().initialised = true;
  legend_state().lines = nlin;
  legend_state().line_chars = nmax;
  if (cbuf) cbuf[0] = '\0';
}

void leglin(char* cbuf, const char* text, int i) {
  if (check_level(1, 3, "leglin")) return;
  if (!legend_ready()) return;
  LegendState& l = legend_state();
  if (check_range(i, 1, l.lines)) return;
  if (!text) text = "";
  // Trailing blanks do not count towards the limit. A text that is still too long is refused, not
  // cut.
  const int length = trimmed_length(text);
  if (length > l.line_chars) {
    warning_text(16, text);
    return;
  }
  if (!cbuf) return;
  store_line(cbuf, text, length, i);
  // Measured over all lines again, so replacing the longest line by a shorter one makes the box
  // narrower.
  l.widest = widest_line(cbuf);
  l.box_width = legend_box_width(cbuf);
  l.box_height = legend_box_height();
}

// An empty or null text removes the title and the room kept for it.
void legtit(const char* text) {
  if (check_level(1, 3, "legtit")) return;
  if (!legend_ready()) return;
  char* title = legend_state().title;
  copy_bounded(title, text ? text : "", kMaxLegendTitle);
  title[trimmed_length(title)] = '\0';
}

void legpos(int nx, int ny) {
  if (check_level(1, 3, "legpos")) return;
  if (!legend_ready()) return;
  legend_state().position_set = true;
  legend_state().x = nx, legend_state().y = ny;
}

void legend(const char* cbuf, int ncor) {
  if (check_level(2, 3, "legend")) return;
  if (!legend_ready()) return;
  const LegendState& l = legend_state();
  // Missing entries only give a warning; their lines are drawn without samples.
  if (curve_state().entry_count < l.lines) warning_int(42, l.lines - curve_state().entry_count);
  const int shift = symbol_shift();
  // The size must be known before box_position, which places right and lower corners by it.
  const int width = legend_box_width(cbuf), height = legend_box_height();
  const int widest = cbuf ? widest_line(cbuf) : l.widest;
  int x, y;
  if (!box_position(ncor, width, height, &x, &y)) return;
  // The region reserved for the box is released before the legend draws into it.
  if (shield_enabled(kShieldLegend)) delete_shield_regions(kShieldLegend);
  const int h = text_state().height, frame = axes_state().frame;
  const float q = line_spacing();
  if (frame > 0)
    draw_frame_rect(x + frame - 1, y + frame - 1, width - 2 * frame, height - 2 * frame, frame, 0);
  else if (frame < 0)
    draw_frame_rect(x, y, width, height, frame, 0);
  y += int(l.spacing_factor * q) + (frame > 0 ? frame : 0);
  if (l.title[0]) {
    draw_text(l.title, x + (width - title_width()) / 2, y, 0, h);
    y += int(1.5f * q);
  }
  // Under a wider title the entries are centred as a block of samples and texts, otherwise they
  // start at the left margin.
  if (l.title_wider)
    x += (width - (int(5.0f * float(h)) + widest)) / 2;
  else
    x = int(float(x) + l.spacing_factor * q) + (frame > 0 ? frame : 0);
  if (has_samples()) draw_samples(x, float(y) + 0.5f * float(h), shift);
  // The texts move left by the same shift as the symbols, which keeps the distance between them.
  draw_texts(cbuf, x + sample_length() - shift + (has_samples() ? h : 0), y);
}

int nxlegn(const char* cbuf) {
  if (check_level(1, 3, "nxlegn")) return 0;
  if (!legend_ready()) return 0;
  return legend_box_width(cbuf);
}

// The texts do not affect the height, so cbuf is not read.
int nylegn(const char* cbuf) {
  if (check_level(1, 3, "nylegn")) return 0;
  if (!legend_ready()) return 0;
  return legend_box_height();
}

}  // extern "C"
