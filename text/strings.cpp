// Texts and numbers on the page: where a text starts, what reaches the
// character renderer, the exponent, index and base characters, measuring,
// number texts and frames.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "draw/pen.h"
#include "kernel/format.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "draw/shield.h"
#include "text/text.h"
#include "veltra.h"

namespace veltra {

namespace {

// Given as both nx and ny, this value makes a text go on where the pen stands; one coordinate
// alone equal to 999 is an ordinary position.
constexpr int kContinue = 999;
constexpr int kNumberCapacity = 160;  // 100 decimals of 1e38 need 141

// "?" then the letters of the seven special-character classes; a letter at
// position p becomes the character 126 + p.
constexpr char kSpecialLetters[] = "?AOUaousAOEaoeNnCcEIeiAEIOUaeiouAEIOUaeiouAEIOUaeiou";
// The classes lie end to end in kSpecialLetters, so each start is the previous start plus the
// previous size: 1 + 7 = 8, 8 + 6 = 14, and the last class ends at 51, code 177. A changed size
// moves all later starts and codes.
constexpr int kClassStart[7] = {1, 8, 14, 16, 22, 32, 42};
constexpr int kClassSize[7] = {7, 6, 2, 6, 10, 10, 10};

// The text copied into a bounded buffer, substituted and trimmed.
struct TextBuffer {
  char chars[kTextCapacity + 1];
  int length;
  explicit TextBuffer(const char* text) {
    copy_bounded(chars, text ? text : "", kTextCapacity);
    length = substitute_special(chars, int(std::strlen(chars)));
    chars[length] = '\0';
    // Only length is trimmed; chars keeps the whole substituted text, which is what code working
    // on chars sees.
    length = trimmed_length(chars);
  }
};

void page_warning(const char* which, int x, int y, const char* text) {
  // The count rises even when the output of warnings is switched off.
  ++g().kernel.warning_count;
  if (g().kernel.error_output_mode == kWarningsOff) return;
  char head[9];
  copy_bounded(head, text, 8);
  emit_warning(0, "messag", c_format("%s (%5d/%5d) out of page - (%s)", which, x, y, head).c_str(),
               c_format(" <<<< Warning: %s (%5d/%5d) in MESSAG out of page - (%s).\n", which, x, y,
                        head));
}

bool outside_page(int x, int y) { return x < 0 || x > g().page.width || y < 0 || y > g().page.height; }

bool page_check_wanted() { return !text_state().no_page_check && !pen_stage_active(kProjectionStage); }

// The end of the text: the pen less the gap after the last character.
void end_point(float* x, float* y) {
  // Page y grows downwards, so the way back along the text adds the sine part: at 90 degrees the
  // text climbs towards smaller y and the gap is added to y.
  const TextState& t = text_state();
  *x = t.pen_x - t.spacing * t.cos_a;
  *y = t.pen_y + t.spacing * t.sin_a;
}

void change_height(int n) {
  if (n < 1) n = 1;
  // set_height drops the cached scales and remakes the window font, so an unchanged height is left
  // alone.
  if (n != text_state().height) set_height(n);
}

// Draws or measures the characters of a text, evaluating the exponent,
// index and base characters when exponent mode is on. Measuring applies
// their height changes but no shifts and returns the largest extent.
int run_characters(const TextBuffer& b, int saved_height, bool measure) {
  TextState& t = text_state();
  float shift = 0;
  int widest = 0;
  for (int i = 0; i < b.length; ++i) {
    const char c = b.chars[i];
    // Evaluated for each character, because an active shift makes the three control characters
    // ordinary ones.
    const bool control = t.exponent_mode && !t.shift_active;
    if (control && c == t.exponent_char) {
      // The shift is taken from the height before it shrinks. With the default factors and height
      // 36 the pen rises by 21.6 and the height becomes 29; a second exponent starts from 29.
      const float s = float(t.height) * t.exponent_shift;
      if (!measure) raise_pen(s), shift += s;
      change_height(nint(float(t.height) * t.exponent_height));
    } else if (control && c == t.index_char) {
      // The reverse order of the exponent: the height shrinks first and the pen drops by a part of
      // the new height, so 36 becomes 29 and the drop is 17.4.
      change_height(nint(float(t.height) * t.exponent_height));
      const float s = float(t.height) * t.exponent_shift;
      if (!measure) raise_pen(-s), shift -= s;
    } else if (control && c == t.base_char) {
      // One base character undoes all nested exponents and indices, since shift holds the sum of
      // the moves so far. In measuring that sum stays 0.
      change_height(saved_height);
      raise_pen(-shift);
      shift = 0;
    } else {
      // Substituted letters have codes up to 177, which are negative where char is signed; the
      // cast keeps them positive.
      draw_character((unsigned char)c);
      if (measure) {
        float x, y;
        end_point(&x, &y);
        // The distance from (0,0) is the text length at any angle, provided the caller has put the
        // pen there as text_width does.
        const int d = nint(std::hypot(x, y));
        if (d > widest) widest = d;
      }
    }
  }
  // A text may end inside an exponent or index; this returns the pen to the base line, so that a
  // continued text starts there.
  raise_pen(-shift);
  return widest;
}

// Records height and colour when constructed, so it must be made before the characters run. There
// is no destructor: each user calls restore() itself.
struct SavedLook {
  int height = text_state().height;
  int colour = colour_state().current;
  void restore() const {
    if (text_state().height != height) set_height(height);
    if (colour_state().current != colour) select_colour(colour);
  }
};

}  // namespace

// Works in place: a pair becomes one character, so the write position never passes the read
// position. A doubled shift character stands for itself. With the first class, its shift character
// and "a" (position 4) give code 130.
int substitute_special(char* text, int n) {
  const TextState& t = text_state();
  if (!t.special_chars) return n;
  int out = 0;
  for (int i = 0; i < n; ++i) {
    const char c = text[i];
    int cls = -1;
    // A zero entry means that the class has no shift character; if two classes share one, the
    // later class wins.
    for (int k = 0; k < 7; ++k)
      if (t.special_shift[k] && t.special_shift[k] == c) cls = k;
    if (cls < 0 || i == n - 1) {
      text[out++] = c;
      continue;
    }
    const char next = text[i + 1];
    if (next == c) {
      text[out++] = c;
      ++i;
      continue;
    }
    int found = -1;
    for (int p = kClassStart[cls]; p < kClassStart[cls] + kClassSize[cls]; ++p)
      if (kSpecialLetters[p] == next) found = p;
    // The shift character stays in the text, and the next round looks at the following character
    // on its own.
    if (found < 0) {
      const char first[2] = {text[0], '\0'};
      warning_text(18, first);
      text[out++] = c;
      continue;
    }
    text[out++] = char(126 + found);
    ++i;
  }
  return out;
}

// The box a shielded text keeps free: margins of half a height around
// the cell, taller by the exponents and indices it holds.
void shield_text_box(const TextBuffer& b, int nx, int ny) {
  const TextState& t = text_state();
  const float h = float(t.height);
  bool exponent = false, index = false;
  if (t.exponent_mode) {
    exponent = std::strchr(b.chars, t.exponent_char) != nullptr;
    index = std::strchr(b.chars, t.index_char) != nullptr;
  }
  // An exponent raised by 0.6 and 0.8 high ends 0.4 of a height above the text. For plain text of
  // height 36 at angle 0, m is -18: the box starts at (nx - 18, ny - 18) and measures length + 36
  // by 72.
  const float e = (0.6f + 0.8f - 1.0f) * h, m = -(1.5f - 1.0f) * h;
  const float raised = float(int(exponent) + int(index)) * e;
  const float length = float(text_width(b.chars));
  const float o = m - raised;
  const float x = float(nx) + m * t.cos_a + o * t.sin_a;
  const float y = float(ny) - m * t.sin_a + o * t.cos_a;
  register_shield_rect(kShieldText, nint(x), nint(y), nint(length + 2 * 0.5f * h),
                       nint(2 * 0.5f * h + h + raised), t.angle);
}

// Callers have checked the level under their own names.
void draw_string(const char* text, int nx, int ny) {
  const TextBuffer b(text);
  // An empty text leaves the pen alone, so a later continued text still follows the one before.
  if (b.length == 0) return;
  TextState& t = text_state();
  const SavedLook saved;
  if (nx != kContinue || ny != kContinue) {
    const int x = nx + pen_state().origin_x, y = ny + pen_state().origin_y;
    // nx and ny give the upper left corner, while the pen runs on the base line, height - 1
    // further down: 35 units for height 36.
    const float h1 = float(t.height - 1);
    t.pen_x = float(x) + h1 * t.sin_a;
    t.pen_y = float(y) + h1 * t.cos_a;
    if (page_check_wanted() && outside_page(x, y)) page_warning("Startpoint", x, y, b.chars);
  }
  // Must follow the positioning, because begin_text copies the pen into the start point of the
  // text.
  begin_text();
  run_characters(b, saved.height, false);
  pen_flush();
  if (page_check_wanted()) {
    float ex, ey;
    end_point(&ex, &ey);
    const int x = nint(ex), y = nint(ey);
    if (outside_page(x, y)) page_warning("Endpoint  ", x, y, b.chars);
  }
  if (shield_enabled(kShieldText) && (nx != kContinue || ny != kContinue)) shield_text_box(b, nx, ny);
  saved.restore();
}

void draw_text(const char* text, int nx, int ny, int angle, int height) {
  TextState& t = text_state();
  const int old_height = t.height, old_angle = int(t.angle);
  if (height != old_height && height > 0) set_height(height);
  if (angle != old_angle) set_angle(angle);
  // Here 999/999 is a real position, so x moves by one unit to keep draw_string from continuing
  // the previous text.
  if (nx == kContinue && ny == kContinue) nx = kContinue + 1;
  draw_string(text, nx, ny);
  if (t.height != old_height) set_height(old_height);
  if (int(t.angle) != old_angle) set_angle(old_angle);
}

int text_width(const char* text) {
  const TextBuffer b(text);
  if (b.length == 0) return 0;
  TextState& t = text_state();
  const SavedLook saved;
  // Measuring runs the same code as drawing, from pen (0,0) and with the measuring flag set. Pen,
  // flag, height and colour are put back; the other per-text values are set anew by the next
  // begin_text.
  const float pen_x = t.pen_x, pen_y = t.pen_y;
  const bool was_measuring = t.measuring;
  t.pen_x = t.pen_y = 0;
  t.measuring = true;
  begin_text();
  const int width = run_characters(b, saved.height, true);
  t.measuring = was_measuring;
  saved.restore();
  t.pen_x = pen_x, t.pen_y = pen_y;
  return width;
}

void text_extent(const char* text, int* above, int* below, int* length) {
  *above = text_state().height;
  *below = 0;
  *length = text_width(text);
}

bool exponent_mode() { return text_state().exponent_mode; }
void set_exponent_mode(bool on) { text_state().exponent_mode = on; }

int format_number(float x, int ndig, char* buffer, int size) {
  const double ax = std::fabs(double(x));
  double value;
  if (ndig > 0) {
    const double p = std::pow(10.0, ndig);
    // The integer part after rounding, needed for the field width. 9.96 with one decimal gives
    // (99.6 + 0.5) / 10 = 10.01, so 10 with two digits and a width of 4 for "10.0".
    value = std::floor((p * ax + 0.5) / p);
  } else {
    value = std::floor(ax + 0.5);
  }
  int digits = 1;
  while (digits <= 100 && !(std::pow(10.0, digits) - 0.5 > value)) ++digits;
  // Infinity and NaN run through the whole search; they count no digits, which leaves decimals,
  // point and sign in the width.
  if (digits > 100) digits = 0;
  const int length = digits + ndig + 1 + (x < 0 ? 1 : 0);
  char text[kNumberCapacity + 40];
  int n;
  if (ndig >= 0 && ndig <= 7 && length < 64) {
    n = format_fixed(text, x, length, ndig);  // as "%*.*f", without printf
  } else if (ndig >= 0) {
    n = c_snprintf(text, sizeof text, "%*.*f", length, ndig, double(x));
  } else {
    // Rounded half away from zero; printed from the double so that values
    // beyond the range of long keep their digits.
    const double r = std::round(double(x));
    // Rounding -0.3 gives a negative zero; the test prints it as "0", not "-0".
    n = c_snprintf(text, sizeof text, "%.0f", r == 0 ? 0.0 : r);
  }
  if (n < 0) n = 0;
  if (n >= int(sizeof text)) n = int(sizeof text) - 1;
  if (size <= 0) return 0;
  if (n > size) n = size;
  std::memcpy(buffer, text, size_t(n));
  buffer[n] = '\0';
  return n;
}

int int_text(int n, char* buffer) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%d", n);
  // A 32-bit int takes at most 11 characters, as in -2147483648, so the buffer needs 12 bytes.
  if (length > 12) return 0;
  std::memcpy(buffer, text, size_t(length) + 1);
  return length;
}

int format_number_exp(float x, int ndig, char* buffer, int size, char form) {
  double m = double(x);
  int exponent = 0;
  // Zero and infinity would never leave the loops below; they keep exponent 0.
  if (m != 0 && std::isfinite(m)) {
    while (std::fabs(m) >= 10) m /= 10, ++exponent;
    while (std::fabs(m) < 1) m *= 10, --exponent;
    // A mantissa that rounds up to 10 moves to the next power.
    const double p = std::pow(10.0, ndig > 0 ? ndig : 0);
    // For 9.996 and two decimals, 999.6 + 0.5 rounds down to 1000, so m becomes 0.9996 and the
    // text "1.00E1" instead of "10.00E0".
    if (std::floor(std::fabs(m) * p + 0.5) >= 10 * p) m /= 10, ++exponent;
  }
  const TextState& t = text_state();
  char mantissa[kNumberCapacity + 1], power[16];
  format_number(float(m), ndig, mantissa, kNumberCapacity);
  int_text(exponent, power);
  char text[kNumberCapacity + 40];
  int n;
  // The other form uses the current control characters, as in "2.5*10[3$" for 2500, so the power
  // is raised only when the text is drawn in exponent mode.
  if (form == 'E' || form == 'e')
    n = std::snprintf(text, sizeof text, "%sE%s", mantissa, power);
  else
    n = std::snprintf(text, sizeof text, "%s*10%c%s%c", mantissa, t.exponent_char, power, t.base_char);
  if (n >= int(sizeof text)) n = int(sizeof text) - 1;
  if (size <= 0) return 0;
  if (n > size) n = size;
  std::memcpy(buffer, text, size_t(n));
  buffer[n] = '\0';
  return n;
}

int number_length(float x, int ndig) {
  char text[kNumberCapacity + 1];
  // Counts characters; nlnumb gives the length in plot units.
  return format_number(x, ndig, text, kNumberCapacity);
}

void draw_number_at(float x, int ndig, int nx, int ny) {
  char text[kNumberCapacity + 1];
  format_number(x, ndig, text, kNumberCapacity);
  draw_string(text, nx, ny);
}

}  // namespace veltra

using namespace veltra;

extern "C" {

int nlmess(const char* text) {
  if (check_level(1, 3, "nlmess")) return 0;
  return text_width(text ? text : "");
}

void messag(const char* text, int nx, int ny) {
  if (check_level(1, 3, "messag")) return;
  draw_string(text, nx, ny);
}

void number(float x, int ndig, int nx, int ny) {
  if (check_level(1, 3, "number")) return;
  // With -1 the number is rounded to an integer and printed without a point.
  if (check_range(ndig, -1, 100)) return;
  draw_number_at(x, ndig, nx, ny);
}

int nlnumb(float x, int ndig) {
  if (check_level(1, 3, "nlnumb")) return 0;
  if (check_range(ndig, -1, 100)) return 0;
  char text[kNumberCapacity + 1];
  format_number(x, ndig, text, kNumberCapacity);
  return text_width(text);
}

}  // extern "C"
