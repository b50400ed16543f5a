// Character size and angle, the text defaults, and the per-text state
// every text starts from.
#include <cmath>

#include "draw/draw_state.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "text/text.h"
#include "veltra.h"

namespace veltra {

void set_height(int n) {
  TextState& t = text_state();
  t.height = n;
  t.cached = 0;
  if (t.hardware_kind == 1) reselect_postscript_font();
  remake_window_font();
}

void set_angle(int degrees) {
  TextState& t = text_state();
  t.angle = float(degrees);
  const double radians = double(degrees) * 3.14159265358979 / 180.0;
  t.sin_a = float(std::sin(radians));
  t.cos_a = float(std::cos(radians));
  remake_window_font();
}

void text_defaults() {
  TextState& t = text_state();
  t.height = 36;
  t.cached = 0;
  set_angle(0);
  t.pen_x = t.pen_y = 0;
  t.base = TypeStyle{};
  t.style = t.base;
  t.shift1 = t.shift2 = 0;
  t.current = t.base_alphabet = t.return_alphabet = 1;
  t.mixed = false;
  for (ShiftSlot& s : t.shifts) s = ShiftSlot{};
  t.shift_active = false;
  t.exponent_mode = false;
  t.exponent_shift = 0.6f;
  t.exponent_height = 0.8f;
  t.exponent_char = '[';
  t.index_char = ']';
  t.base_char = '$';
  t.line_spacing = 1.5f;
  t.special_chars = false;
  for (char& c : t.special_shift) c = 0;
  t.no_page_check = false;
  t.measuring = false;
  t.hardware_font = false;
  t.hardware_kind = 0;
  t.ps_font_index = 0;
  t.ps_font_selected = false;
  t.hardware_font_name.clear();
}

// The default stroke font, loaded last in the default step.
void alphabet_defaults() { load_default_font(); }

void begin_text() {
  TextState& t = text_state();
  t.current = t.return_alphabet = t.base_alphabet;
  t.shift_active = false;
  // The caller's style first: the scales and the spacing computed next
  // must not keep what an instruction of the previous text set.
  t.style = t.base;
  t.shift1 = t.shift2 = 0;
  t.cached = 0;
  if (t.slot_count > 0) select_subalphabet(t.current);  // defines the spacing
  t.previous_fallback = -1;
  if (t.mixed)
    for (float& tab : t.tabs) tab = 0;
  t.start_x = t.pen_x;
  t.start_y = t.pen_y;
  t.base_height = t.height;
  t.base_colour = colour_state().current;
  t.instruction_length = 0;
  t.letter_count = 0;
}

void restore_height() { set_height(36); }
void restore_angle() { set_angle(0); }
void restore_char_slant() { text_state().base.slant = 0; }
void restore_char_spacing() { text_state().base.spacing = 0; }
void restore_char_width() { text_state().base.ratio = 1.0f; }
void restore_fixed_width() {
  text_state().base.fixed = false;
  text_state().base.cell = 0;
}
void restore_mixed_alphabet() {
  text_state().mixed = false;
  for (ShiftSlot& s : text_state().shifts) s = ShiftSlot{};
}
void restore_exponent_mode() { text_state().exponent_mode = false; }

}  // namespace veltra

using namespace veltra;

extern "C" {

void height(int nheight) {
  if (check_level(1, 3, "height")) return;
  if (check_range(nheight, 1, 10000)) return;
  set_height(nheight);
}

void angle(int nangle) {
  check_level(1, 3, "angle");  // warns, and goes on
  set_angle(nangle);
}

}  // extern "C"
