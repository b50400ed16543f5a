// Hardware fonts: the PostScript fonts of the PostScript and PDF devices
// with their width tables, and window fonts, which need a window system.
#include <algorithm>
#include <cstring>
#include <string>

#include "data/font_tables.h"
#include "draw/draw_state.h"
#include "drivers/driver.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "text/text.h"
#include "text/text_state.h"
#include "veltra.h"

namespace veltra {

namespace {

constexpr float kPdfScale = 1.857143f;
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

bool is_landscape() { return g.page.width > g.page.height; }

}  // namespace

void load_postscript_widths(int font_index) {
  std::int16_t* w = text_state.hardware_widths;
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
  const TextState& t = text_state;
  if (glyph < 1 || glyph > kHardwareGlyphs) return 0;
  const float value = float(t.hardware_widths[glyph - 1]);
  if (t.hardware_kind == 2) return value / (10.0f * pen_state.device_scale);
  const float s = is_pdf(g.device.code) ? kPdfScale : pen_state.device_scale;
  return value * float(int(s * float(t.height) / 4.0f)) / 40.0f;
}

// One character of a PostScript font. PostScript gets the middle of the
// character on the base line; PDF the start of it. On a landscape page
// the PostScript sheet is turned, so the character turns with it; the PDF
// driver turns its own text.
void hardware_character(int code, float width) {
  const TextState& t = text_state;
  Driver* driver = g.device.driver.get();
  if (!driver || t.hardware_kind != 1) return;
  const float e = t.shift1 + t.shift2;
  float x = t.pen_x - e * t.sin_a, y = t.pen_y - e * t.cos_a;
  float a = t.angle;
  if (!is_pdf(g.device.code)) {
    x += width / 2 * t.cos_a;
    y -= width / 2 * t.sin_a;
    if (is_landscape()) a += 90;
  }
  driver->character(code, x, y, a);
}

// The PostScript font again at the current character height.
void reselect_postscript_font() {
  const TextState& t = text_state;
  if (!is_postscript_family(g.device.code) || is_pdf(g.device.code) || t.ps_font_name.empty()) return;
  const std::string name = "(" + t.ps_font_name + ") ";
  put_tokens(name.c_str(), int(name.size()));
  put_int_token(std::max(1, int(float(t.height) * pen_state.device_scale / 4.0f)));
  put_token("font ", 5);
}

}  // namespace veltra

using namespace veltra;

extern "C" {

// No window system is linked in: window fonts exist on no device.
void winfnt(const char* name) {
  if (check_level(1, 3, "winfnt")) return;
  set_message("Window fonts cannot be used");
  warning(101);
}

void hwfont(void) {
  if (check_level(1, 3, "hwfont")) return;
  const int code = g.device.code;
  if ((code < 100 || code == 221) && text_state.font_mode == 1)
    winfnt("Times New Roman");
  else if (is_postscript_family(code))
    psfont("Times-Roman");
  else
    complx();
}

}  // extern "C"
