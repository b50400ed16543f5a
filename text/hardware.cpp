// Hardware fonts: the PostScript fonts of the PostScript and PDF devices
// with their width tables, and window fonts, which need a window system.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/font_tables.h"
#include "data/standard_fonts.h"
#include "draw/device.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "text/text.h"
#include "text/text_state.h"
#include "veltra.h"

namespace veltra {

namespace {

constexpr int kStoredWidths = 102;
constexpr int kCourierWidth = 84;

// Width family (1..25) of each standard font in psfont's table order;
// 0 for the Courier fonts, which are fixed-pitch.
constexpr int kFamilyOfFont[35] = {1,  2,  3,  4,  5,  6,  5,  6,  7,  8,  7,  8,
                                   9,  10, 11, 12, 13, 14, 0,  0,  0,  0,  15, 16,
                                   15, 16, 22, 23, 24, 25, 17, 18, 19, 20, 21};

// Base letters of the accented glyphs 103..146 (codes 134..177).
constexpr char kBaseLetters[] = "AOAaoaNnCcEIeiAEIOUaeiouAEIOUaeiouAEIOUaeiou";

int family_width(int family, int glyph) {
  const std::uint16_t word = kPostScriptWidths[(family - 1) * 51 + (glyph - 1) / 2];
  return (glyph - 1) % 2 == 0 ? word >> 8 : word & 0xFF;
}

}  // namespace

void load_postscript_widths(int font_index) {
  std::int16_t* w = text_state().hardware_widths;
  const int family = font_index >= 0 && font_index < 35 ? kFamilyOfFont[font_index] : 1;
  if (family == 0) {
    for (int i = 0; i < kHardwareGlyphs; ++i) w[i] = kCourierWidth;
    return;
  }
  for (int n = 1; n <= kStoredWidths; ++n) w[n - 1] = std::int16_t(family_width(family, n));
  auto width_of = [w](char letter) { return int(w[(unsigned char)letter - 32]); };
  for (int n = kStoredWidths + 1; n <= kHardwareGlyphs; ++n)
    w[n - 1] = std::int16_t(width_of(kBaseLetters[n - kStoredWidths - 1]));
  w[104] = std::int16_t(width_of('A') / 2 + width_of('E'));      // AE
  w[107] = std::int16_t(2 * width_of('a') / 3 + width_of('e'));  // ae
}

float hardware_width(int glyph) {
  const TextState& t = text_state();
  if (glyph < 1 || glyph > kHardwareGlyphs) return 0;
  const float value = float(t.hardware_widths[glyph - 1]);
  if (t.hardware_kind == 2) return value / (10.0f * device_scale());
  return value * float(int(device_text_scale() * float(t.height) / 4.0f)) / 40.0f;
}

int standard_font_index(const char* name) {
  const std::string key = upcased_key(name, 30);
  for (int i = 0; i < kStandardFontCount; ++i)
    if (key == upcased_key(standard_font_name(i), 60)) return i;
  return -1;
}

// One character of a PostScript font, from the start of its base line,
// with the slant and width ratio of the instruction alphabet for the
// device's font matrix; of a window font, from the upper left corner of
// its cell, upright and as wide as the font makes it.
void hardware_character(int code, float width) {
  const TextState& t = text_state();
  const float e = t.shift1 + t.shift2;
  if (t.hardware_kind == 2) {
    const float up = float(t.height) + e;
    device_character({code, t.pen_x - up * t.sin_a, t.pen_y - up * t.cos_a, width, t.angle,
                      t.cos_a, t.sin_a, 0, t.height});
    return;
  }
  if (t.hardware_kind != 1) return;
  device_character({code, t.pen_x - e * t.sin_a, t.pen_y - e * t.cos_a, width, t.angle, t.cos_a,
                    t.sin_a, t.ps_font_index, t.height, t.style.slant, t.style.ratio});
}

// The PostScript font again at the current character height.
void reselect_postscript_font() {
  const TextState& t = text_state();
  if (t.ps_font_selected) device_select_font(t.ps_font_index, t.height, false);
}

// The window font of the current name at the current height and angle:
// a cell of 0.5 + s h k / 8 device units, k = 16 for small texts or
// scales, else 13. False when the device cannot make it; the font that
// was current stays.
bool make_window_font() {
  TextState& t = text_state();
  const float s = device_scale();
  const int k = t.height < 30 || s < 0.25f ? 16 : 13;
  const int cell = int(0.5f + s * float(t.height) * float(k) / 8.0f);
  return device_window_font(t.hardware_font_name.c_str(), cell, int(t.angle), t.hardware_widths);
}

void remake_window_font() {
  if (text_state().hardware_kind == 2) make_window_font();
}

namespace {

// Where no window font can be made (a device without them, or no font
// of the name installed) the texts stay in the stroke fonts.
void select_window_font(const char* name) {
  TextState& t = text_state();
  const std::string previous = t.hardware_font_name;
  t.hardware_font_name = name ? name : "";
  if (!device_has(kWindowFonts) || !make_window_font()) {
    t.hardware_font_name = previous;
    set_message("Window fonts cannot be used");
    warning(101);
    return;
  }
  // The complex stroke font serves the glyphs outside the window font's
  // table and keeps the stroke widths defined.
  load_complex_font();
  t.ps_font_selected = false;
  t.hardware_font = true;
  t.hardware_kind = 2;
}

void select_postscript_font(const char* name) {
  if (!device_has(kPostScriptFonts)) {
    warning(49);
    return;
  }
  if (!name) name = "";
  int index = standard_font_index(name);
  if (index < 0) {
    if (g().kernel.error_output_mode != kWarningsOff)
      emit_warning(0, g().kernel.current_routine, c_format("%s is not a standard font", name).c_str(),
                   c_format(" <<<< Warning: %s is not a standard font!\n", name));
    index = 0;
  }
  TextState& t = text_state();
  t.ps_font_index = index;
  // The complex stroke font serves the glyphs the PostScript font lacks,
  // and the font's widths measure texts.
  load_complex_font();
  load_postscript_widths(index);
  device_select_font(index, t.height, true);
  t.ps_font_selected = true;
  t.hardware_font = true;
  t.hardware_kind = 1;
}

}  // namespace

}  // namespace veltra

using namespace veltra;

extern "C" {

void winfnt(const char* name) {
  if (check_level(1, 3, "winfnt")) return;
  select_window_font(name);
}

// The font routines it chooses are called without their own level
// checks, so that their warnings name hwfont.
void hwfont(void) {
  if (check_level(1, 3, "hwfont")) return;
  if (device_has(kWindowFonts) && text_state().font_mode == 1)
    select_window_font("Times New Roman");
  else if (device_has(kPostScriptFonts))
    select_postscript_font("Times-Roman");
  else
    load_complex_font();
}

void psfont(const char* name) {
  check_level(1, 3, "psfont");  // warns, and goes on
  select_postscript_font(name);
}

}  // extern "C"
