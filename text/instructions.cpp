// The instruction alphabet: characters between its shift-in and shift-out
// characters are collected into instructions that change the typography
// of the rest of the text.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "draw/pen.h"
#include "draw/symbols.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "text/text.h"

namespace veltra {

namespace {

enum class Form { Default, Reset, Integer, Real };

// For an Integer both n and f are filled, so instructions that scale by f take "H2" and "H2.0"
// alike. For a Real n stays 0, so code that reads n has to test form first.
struct Parameter {
  Form form = Form::Default;
  int n = 0;
  float f = 0;
};

bool is_parameter_char(int c) {
  return c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'X' || c == 'x';
}

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// collect_instruction stores no end mark after the characters, so the text is cut out by its
// length; the extra element leaves room for the mark.
void warn_bad_value(const char* buffer, int length) {
  char text[kInstructionCapacity + 1];
  copy_bounded(text, buffer, length);
  warning_text(43, text);
}

// No instruction has a use for a larger magnitude (heights, plot units,
// factors, counts), and within it every product with a height stays far
// inside the range of int.
constexpr int kLargestParameter = 10000;

// Reads the parameter from the second character on; false after warning 43.
bool parse(const char* buffer, int length, Parameter* p) {
  if (length < 2) return true;
  if (upper(buffer[1]) == 'X') {
    p->form = Form::Reset;
    return true;
  }
  // Worked example: "H-.5" sets negative, meets the point with n = 0, adds 5 * 0.1 and gives the
  // Real -0.5. A sign or point without digits gives zero, not the default.
  bool negative = false, real = false;
  int n = 0;
  double f = 0, place = 1;
  for (int i = 1; i < length; ++i) {
    const char c = buffer[i];
    if (c >= '0' && c <= '9') {
      if (real) {
        place /= 10;
        f += (c - '0') * place;
      } else {
        n = 10 * n + (c - '0');
        // Testing after each digit keeps n at 100009 or less before it is refused, so the
        // multiplication cannot overflow however many digits follow.
        if (n > kLargestParameter) {
          warn_bad_value(buffer, length);
          return false;
        }
      }
    } else if (c == '-') {
      negative = true;
    } else if (c == '.') {
      // Only the first point carries the whole part over to f; a later one must not wipe out the
      // fraction read so far.
      if (!real) f = n;
      real = true;
    } else {
      warn_bad_value(buffer, length);
      return false;
    }
  }
  if (real) {
    p->form = Form::Real;
    p->f = float(negative ? -f : f);
  } else {
    p->form = Form::Integer;
    p->n = negative ? -n : n;
    p->f = float(p->n);
  }
  return true;
}

// The integer of C, F, G, J, L, P, S, T and V: default d, no reset, no real.
bool integer_of(const Parameter& p, int d, int* n) {
  if (p.form == Form::Default) {
    *n = d;
    return true;
  }
  if (p.form != Form::Integer) {
    warning(45);
    return false;
  }
  *n = p.n;
  return true;
}

// On true, n is a valid stop number, so callers index tabs[n - 1] without a further test. Without
// a parameter it is stop 1.
bool tab_of(const Parameter& p, int* n) {
  if (!integer_of(p, 1, n)) return false;
  if (*n >= 1 && *n <= kTabStops) return true;
  warning(44);
  return false;
}

// Spacing and blank width of the alphabet the text returns to.
float return_spacing() {
  // While instructions are collected the current alphabet is 7, which has no slot, so the scales
  // are taken from the alphabet that follows the shift-out.
  select_subalphabet(text_state().return_alphabet);
  return text_state().spacing;
}

// The same step draw_character takes for a blank from a stroke font, less the spacing. A fixed
// cell depends on style and height alone, so no alphabet is selected for it.
float blank_step() {
  TextState& t = text_state();
  if (t.style.fixed) return t.cell_constant * t.style.cell * t.style.ratio * float(t.height - 1);
  select_subalphabet(t.return_alphabet);
  return t.blank_width * t.x_scale;
}

void pen_to_start(float d) {
  TextState& t = text_state();
  t.pen_x = t.start_x;
  t.pen_y = t.start_y;
  advance_pen(d);
}

// A line k of an underline or middle line, from tab stop n to the end of
// the text so far, d above the base line.
void text_line(int n, float d) {
  const TextState& t = text_state();
  const float s = t.sin_a, c = t.cos_a;
  const float tab = t.tabs[n - 1];
  // Page y grows downwards, so at angle 0 this is start_x + tab and start_y - d.
  const float x1 = t.start_x + tab * c - d * s, y1 = t.start_y - tab * s - d * c;
  // The pen already stands behind the spacing of the last character; taking it off ends the line
  // at the glyph. Selecting another alphabet beforehand would change t.spacing and shift this end.
  const float x2 = t.pen_x - t.spacing * c - d * s, y2 = t.pen_y + t.spacing * s - d * c;
  const float ox = float(pen_state().origin_x), oy = float(pen_state().origin_y);
  plot_move(float(nint(x1)) - ox, float(nint(y1)) - oy);
  plot_draw(float(nint(x2)) - ox, float(nint(y2)) - oy);
  pen_flush();
}

void inline_symbol(int n) {
  TextState& t = text_state();
  const float h = float(t.height);
  if (!t.measuring) {
    // Size and angle are shared with the other users of symbols, so they are borrowed for this one
    // and put back afterwards.
    const int size = symbol_state().size;
    const float angle = symbol_state().angle;
    symbol_state().size = t.height;
    symbol_state().angle = t.angle;
    const float up = t.shift1 + t.shift2 + h / 2;
    // The symbol is placed half a height along the text and half a height above the shifted base
    // line: for height 36 at angle 0, 18 to the right and 18 up.
    const float x = t.pen_x + h / 2 * t.cos_a - up * t.sin_a;
    const float y = t.pen_y - h / 2 * t.sin_a - up * t.cos_a;
    draw_symbol(n, nint(x) - pen_state().origin_x, nint(y) - pen_state().origin_y);
    pen_flush();
    symbol_state().size = size;
    symbol_state().angle = angle;
  }
  // The pen moves even when only measuring, or the measured length would lack the symbol.
  advance_pen(h + return_spacing());
}

// The height an H instruction asks for, before it becomes an int.
bool valid_height(float n, const char* buffer, int length) {
  if (n >= 0.5f && n < 10000.5f) return true;
  warn_bad_value(buffer, length);
  return false;
}

// Width ratios, cell and spacing factors scale every glyph coordinate;
// a hundred times the normal size is more than any text needs.
bool valid_factor(float f, const char* buffer, int length) {
  if (std::fabs(f) <= 100.0f) return true;
  warn_bad_value(buffer, length);
  return false;
}

// select_subalphabet returns early for the cached slot. Slots count from 1, so 0 matches none and
// forces x_scale and spacing to be worked out from the changed style.
void style_changed() { text_state().cached = 0; }

}  // namespace

void clear_instruction() {
  text_state().instruction_length = 0;
  text_state().letter_count = 0;
}

// An instruction's parameter ends only where the next letter starts, so each letter first runs the
// instruction before it. In "H0.5W2" the W runs "H0.5", and finish_instruction runs "W2".
// Parameter characters ahead of the first letter are overwritten by it.
void collect_instruction(int code) {
  TextState& t = text_state();
  if (code == ' ') return;
  if (is_parameter_char(code)) {
    if (t.instruction_length < kInstructionCapacity)
      t.instruction[t.instruction_length++] = char(code);
    else
      t.instruction[kInstructionCapacity - 1] = char(code);
    return;
  }
  if (t.letter_count > 0) run_instructions(t.instruction, t.instruction_length);
  t.instruction[0] = char(code);
  t.instruction_length = 1;
  ++t.letter_count;
}

// handle_shift_character calls this before it copies return_alphabet to current, so an M
// instruction standing last still takes effect.
void finish_instruction() {
  TextState& t = text_state();
  if (t.letter_count > 0 && t.instruction_length > 0) run_instructions(t.instruction, t.instruction_length);
  clear_instruction();
}

void run_instructions(const char* buffer, int length) {
  if (length < 1) return;
  TextState& t = text_state();
  Parameter p;
  if (!parse(buffer, length, &p)) return;
  // Both heights are read before set_height can change them, so shift and new height in one
  // instruction come from the same old height.
  const float h = float(t.height), h0 = float(t.base_height);
  const bool plain = p.form == Form::Default, reset = p.form == Form::Reset;
  int n = 0;
  switch (upper(buffer[0])) {
    case 'A':
      if (reset) return warning(45);
      advance_pen((plain ? 1.0f : p.f) * h);
      return;
    case 'C':
      if (integer_of(p, 1, &n)) advance_pen(float(n) * return_spacing());
      return;
    case 'D':
    case 'U': {
      const float sign = upper(buffer[0]) == 'U' ? 1.0f : -1.0f;
      if (reset) {
        t.shift1 = 0;
      } else {
        const float f = plain ? 1.0f : p.f;
        // The sign of the parameter picks the height, not the direction. With base height 36 and
        // current height 22, U0.5 raises by 18 and U-0.5 by 11. The shift is replaced, not added
        // to.
        t.shift1 = sign * std::fabs(f) * (f > 0 ? h0 : h);
      }
      return;
    }
    case 'E':
    case 'I':
      if (!plain && !reset) return warn_bad_value(buffer, length);
      if (reset) {
        t.shift1 = 0;
        set_height(t.base_height);
      } else {
        // Shifts add up, so exponents nest: from height 36 the first E raises by 27 and sets
        // height 22, the second raises by another 16.5 and sets 13.
        t.shift1 += upper(buffer[0]) == 'E' ? 0.75f * h : -0.35f * h;
        set_height(std::max(1, nint(0.6f * h)));
      }
      return;
    case 'F':
      if (integer_of(p, 1, &n)) advance_pen(float(n) * blank_step());
      return;
    case 'G':
      if (tab_of(p, &n)) pen_to_start(t.tabs[n - 1]);
      return;
    case 'H':
      if (plain) {
        n = std::max(1, nint(0.6f * h));
      } else if (reset) {
        n = t.base_height;
      } else {
        // Here a positive factor scales the current height and a negative one the base height:
        // with 22 and 36, H0.5 gives 11 and H-0.5 gives 18. Zero yields 0 and is refused.
        const float scaled = p.f > 0 ? p.f * h : -p.f * h0;
        if (!valid_height(scaled, buffer, length)) return;
        n = p.f > 0 ? nint(p.f * h) : -nint(p.f * h0);
      }
      set_height(n);
      return;
    case 'J':
    case 'L':
      if (tab_of(p, &n) && !t.measuring) {
        const int lines = upper(buffer[0]) == 'J' ? 2 : 1;
        // At height 20 the lines lie 4 and, for J, also 8 below the shifted base line.
        for (int k = 1; k <= lines; ++k) text_line(n, float(k) * -0.2f * h + t.shift1 + t.shift2);
      }
      return;
    case 'V':
      if (tab_of(p, &n) && !t.measuring) text_line(n, 0.5f * h + t.shift1 + t.shift2);
      return;
    case 'K':
      if (!plain && !reset && !valid_factor(p.f, buffer, length)) return;
      t.style.fixed = !reset;
      if (!reset) t.style.cell = plain ? 0.8f : p.f;
      style_changed();
      return;
    case 'M':
      if (plain) {
        t.return_alphabet = 1;
      } else if (reset) {
        t.return_alphabet = t.base_alphabet;
      } else if (p.form == Form::Real) {
        warning(45);
      } else if (p.n < 1 || p.n > 6) {
        warn_bad_value(buffer, length);
      } else {
        // Only the alphabet after the shift-out changes; current stays 7 until then.
        t.return_alphabet = p.n;
      }
      return;
    case 'N':
      if (plain) {
        select_colour(1);
      } else if (reset) {
        select_colour(t.base_colour);
      } else if (p.form == Form::Real) {
        warning(45);
      } else if (p.n < 0 || p.n > 255) {
        warn_bad_value(buffer, length);
      } else {
        select_colour(p.n);
      }
      return;
    case 'O':
      t.shift2 = plain ? h : reset ? 0 : p.f * h;
      return;
    case 'P':
      // The pen's distance from the start, projected on the text direction, so that G finds the
      // place again at any angle. At 90 degrees a pen 50 above the start gives 50.
      if (tab_of(p, &n))
        t.tabs[n - 1] = (t.pen_x - t.start_x) * t.cos_a - (t.pen_y - t.start_y) * t.sin_a;
      return;
    case 'R':
      if (!plain && !reset) return warn_bad_value(buffer, length);
      t.shift1 = 0;
      set_height(t.base_height);
      return;
    case 'S':
      if (!integer_of(p, 0, &n)) return;
      if (n < 0 || n > 21) return warn_bad_value(buffer, length);
      inline_symbol(n);
      return;
    case 'T':
      if (integer_of(p, 0, &n)) pen_to_start(float(n));
      return;
    case 'W':
      if (!plain && !reset && !valid_factor(p.f, buffer, length)) return;
      t.style.ratio = plain ? 1.0f : reset ? t.base.ratio : p.f;
      style_changed();
      return;
    case 'Y':
      if (!plain && !reset && !valid_factor(p.f, buffer, length)) return;
      t.style.spacing = plain ? 0.0f : reset ? t.base.spacing : p.f;
      style_changed();
      return;
    case 'Z':
      if (plain || reset) {
        // draw_glyph_stroke reads the slant directly and no cached scale contains it, so
        // style_changed is not needed.
        t.style.slant = plain ? 0.0f : t.base.slant;
      } else if (p.f < -60 || p.f > 60) {
        return warn_bad_value(buffer, length);
      } else if (std::fabs(p.f) < 0.5f) {
        t.style.slant = 0;
      } else {
        // This is the tangent of the angle, the sideways shift per unit of height: Z30 gives about
        // 0.577. The limit of 60 degrees keeps it within about 1.73.
        t.style.slant = 1.0f / std::tan((90.0f - p.f) * 3.1415927f / 180.0f);
      }
      return;
    default:
      // An unknown letter costs only its own instruction; those after it still run.
      warning(46);
      return;
  }
}

}  // namespace veltra
