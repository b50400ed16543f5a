// Stroke fonts: the six sub-alphabets of the loaded font and the
// character renderer, which draws one character at the text pen and
// advances the pen.
#include <cmath>

#include "data/font_tables.h"
#include "draw/pen.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "text/text.h"
#include "veltra.h"

namespace veltra {

namespace {

// The numbers are positions in text_state.slots counted from 1, so each loader must register its
// sets in this order.
constexpr int kStan = 1, kGree = 2, kMath = 3, kItal = 4, kScri = 5, kRuss = 6;
// Glyph numbers are character codes less 31, so the blank is 1 and '?' (63) is 32.
constexpr int kQuestionMark = 32;
constexpr int kHalfUnitsPerUnit = 2;

// A glyph number without a stored record draws nothing.
const std::int16_t kEmptyRecord[1] = {1};

const SubAlphabet& selected_slot() { return text_state().slots[text_state().cached - 1]; }

// Record n - 2 of the selected index table, found by walking the lengths.
const std::int16_t* locate_record(int n) {
  // Each record begins with its own length in shorts, counting that first element, so adding
  // record[0] steps to the next one. Glyph 1, the blank, has no record, so glyph 2 is record 0.
  // The range test keeps the walk inside the table.
  const SubAlphabet& slot = selected_slot();
  const int wanted = n - 2;
  if (wanted < 0 || wanted >= slot.records) return kEmptyRecord;
  const std::int16_t* record = slot.index;
  for (int i = 0; i < wanted; ++i) record += record[0];
  return record;
}

struct StrokeHeader {
  int first, count;
  float dx, dy;
};

// One stroke entry of a record at position at; advances at by 2 or 3.
StrokeHeader read_stroke_header(const std::int16_t* record, int& at) {
  // An entry is a point count and a 1-based position in the word table. A negative count marks a
  // third element holding an offset for the whole stroke in half grid units, so a packed 3 shifts
  // it by 1.5.
  StrokeHeader h{0, record[at], 0, 0};
  h.first = record[at + 1];
  if (h.count < 0) {
    int dx, dy;
    unpack_byte_pair(unsigned(std::uint16_t(record[at + 2])), &dx, &dy);
    h.count = -h.count;
    h.dx = float(dx) / kHalfUnitsPerUnit;
    h.dy = float(dy) / kHalfUnitsPerUnit;
    at += 3;
  } else {
    at += 2;
  }
  return h;
}

float fixed_cell() {
  const TextState& t = text_state();
  return t.cell_constant * t.style.cell * t.style.ratio * float(t.height - 1);
}

void register_set(GlyphSetId id, bool has_words, bool has_index, int glyph_count) {
  const GlyphSet& set = kGlyphSets[id];
  register_subalphabet(&set, has_words, &set, has_index, set.index_count, set.records, glyph_count);
}

}  // namespace

// Both bytes are signed: 0xFE03 gives low 3 and high -2.
void unpack_byte_pair(unsigned word, int* low, int* high) {
  *low = int(std::int8_t(word & 0xFF));
  *high = int(std::int8_t(word >> 8 & 0xFF));
}

void reset_font(int type) {
  TextState& t = text_state();
  t.slot_count = 0;
  t.cached = 0;
  t.font_type = type;
  for (int i = 0; i < 6; ++i) {
    SubAlphabet& s = t.slots[i];
    s = SubAlphabet{};
    const bool small = type == 1 && (i == 0 || i == 1 || i == 3);
    s.grid_width = small ? 6 : 20;
    s.grid_height = small ? 7 : 21;
    s.extra_spacing = small ? 0.0f : 0.25f;
    s.remap = i != 0;
  }
  t.shear_divisor = 3.732f;
  t.cell_constant = 1.4f;
  t.blank_width = type == 1 ? 6.0f : 9.0f;
}

// words and index point to GlyphSets; a slot without words or index of
// its own takes slot 1's.
void register_subalphabet(const void* words, bool has_words, const void* index, bool has_index,
                          int index_count, int records, int glyph_count) {
  TextState& t = text_state();
  if (t.slot_count >= 6) return;
  SubAlphabet& s = t.slots[t.slot_count];
  const SubAlphabet& first = t.slots[0];
  const bool first_slot = t.slot_count == 0;
  s.words = has_words || first_slot ? static_cast<const GlyphSet*>(words)->words : first.words;
  if (has_index || first_slot) {
    const GlyphSet* set = static_cast<const GlyphSet*>(index);
    s.index = set->index;
    s.index_count = index_count;
    s.records = records;
  } else {
    s.index = first.index;
    s.index_count = first.index_count;
    s.records = first.records;
  }
  s.fixed_width = first_slot || !has_index;
  s.glyph_count = glyph_count;
  ++t.slot_count;
}

void select_subalphabet(int n) {
  TextState& t = text_state();
  if (n == t.cached) return;
  const SubAlphabet& s = t.slots[n - 1];
  const float h = float(t.height);
  t.x_scale = t.style.ratio * (h - 1) / float(s.grid_width);
  t.y_scale = (h - 1) / float(s.grid_height);
  t.spacing = t.style.fixed ? t.style.spacing * h : (t.style.spacing + s.extra_spacing) * h;
  t.words = s.words;
  t.index = s.index;
  t.cached = n;
}

Remapped remap_glyph(int n) {
  const TextState& t = text_state();
  const int alphabet = t.current;
  if (alphabet == kRuss) {
    if (n >= 5 && n <= 7) return {n - 3, false};
    if (n >= 29 && n <= 31) return {n - 24, false};
    if (n >= 34 && n <= 63) return {n - 26, false};
    if (n >= 66 && n <= 95) return {n - 28, false};
    return {n >= 96 ? kQuestionMark : n, true};
  }
  if (alphabet == kItal) {  // the complex font's own italic lower case
    if (n >= 66 && n <= 91) return {n - 64, false};
    if (n >= 99 && n <= 101) return {n - 71, false};
    return {n, true};
  }
  if (n >= 34 && n <= 59) return {n - 32, false};
  if (n >= 66 && n <= 91) return {n - 38, false};
  if (n >= 96) {
    if (alphabet == kScri) return {n - 42, false};
    return {kQuestionMark, true};
  }
  return {n, true};
}

namespace {

// The text pen stays within this distance of the page: far outside every
// page, and near enough that its coordinates always round to an int,
// however many moves a text's instructions make.
constexpr float kPenLimit = 1.0e8f;

// fmin and fmax prefer a number to a NaN, so a NaN comes out as kPenLimit and does not stay in the
// pen.
float bounded(float v) { return std::fmax(-kPenLimit, std::fmin(kPenLimit, v)); }

}  // namespace

void advance_pen(float d) {
  TextState& t = text_state();
  t.pen_x = bounded(t.pen_x + d * t.cos_a);
  t.pen_y = bounded(t.pen_y - d * t.sin_a);
}

void raise_pen(float d) {
  TextState& t = text_state();
  t.pen_x = bounded(t.pen_x - d * t.sin_a);
  t.pen_y = bounded(t.pen_y - d * t.cos_a);
}

float glyph_width(const short* record) {
  const TextState& t = text_state();
  float w = 0;
  if (t.font_type == 1 && selected_slot().fixed_width) {
    w = 6;
  } else {
    for (int at = 1; at < record[0];) {
      const StrokeHeader h = read_stroke_header(record, at);
      const std::uint16_t* word = t.words + h.first - 1;
      for (int i = 0; i < h.count; ++i) {
        const float x = float(std::int8_t(word[i] & 0xFF)) + h.dx;
        if (x > w) w = x;
      }
    }
  }
  w *= t.x_scale;
  if (!t.style.fixed) return w;
  const float cell = fixed_cell();
  const float d = (cell - w) / 2;
  advance_pen(d);
  return cell - d;
}

void draw_glyph_stroke(const unsigned short* words, int count, float dx, float dy) {
  const TextState& t = text_state();
  const float e = t.shift1 + t.shift2;
  const float x0 = t.pen_x - e * t.sin_a, y0 = t.pen_y - e * t.cos_a;
  for (int i = 0; i < count; ++i) {
    int x, y;
    unpack_byte_pair(words[i], &x, &y);
    const float u = (float(y) + dy) * t.y_scale;
    float v = (float(x) + dx) * t.x_scale + u * t.style.slant;
    if (t.shear) v += u / t.shear_divisor;
    const float px = x0 + v * t.cos_a - u * t.sin_a;
    const float py = y0 - u * t.cos_a - v * t.sin_a;
    if (i == 0)
      pen_start(px, py);
    else
      pen_append(px, py);
  }
}

namespace {

// The smallest width ratio a hardware glyph is shown at: a hundredth,
// the precision of the PDF text matrix.
constexpr float kNarrowestRatio = 0.01f;

// A glyph of the hardware font at the pen: as wide as the font makes it,
// times the width ratio for a PostScript font (whose glyphs the device
// narrows with the font matrix; a window font's glyphs keep their
// width), or centred in the cell in fixed-width mode as a stroke glyph
// is (the pen moves to where the glyph starts). Returns the advance from
// there, without the spacing it sets.
float hardware_glyph(int n) {
  TextState& t = text_state();
  const float h = float(t.height);
  const float ratio = t.hardware_kind == 1 ? t.style.ratio : 1.0f;
  const float glyph = hardware_width(n) * ratio;
  float w = glyph;
  t.spacing = (t.style.spacing + 0.1f) * h;
  if (t.style.fixed) {
    const float cell = fixed_cell();
    const float d = (cell - glyph) / 2;
    advance_pen(d);
    w = cell - d;
    t.spacing = t.style.spacing * h;
  }
  t.cached = 0;  // the stroke spacing is recomputed for the next stroke glyph
  // A glyph squeezed to (almost) no width is not shown: the font matrix
  // that would show it is singular once the device has written it.
  if (!t.measuring && std::fabs(ratio) >= kNarrowestRatio) hardware_character(n + 31, glyph);
  return w;
}

}  // namespace

bool handle_shift_character(int code) {
  TextState& t = text_state();
  if (!t.mixed) return false;
  if (!t.shift_active) {
    for (const ShiftSlot& slot : t.shifts) {
      if (slot.alphabet <= 0 || (unsigned char)slot.shift_in != code) continue;
      t.current = slot.alphabet;
      t.shift_active = true;
      t.shift_alphabet = slot.alphabet;
      t.shift_out = slot.shift_out;
      if (slot.alphabet == 7) clear_instruction();
      return true;
    }
    return false;
  }
  if ((unsigned char)t.shift_out == code) {
    t.shift_active = false;
    if (t.shift_alphabet == 7) finish_instruction();
    t.current = t.return_alphabet;
    return true;
  }
  if (t.shift_alphabet <= 6) return false;
  collect_instruction(code);
  return true;
}

void draw_character(int code) {
  if (handle_shift_character(code)) return;
  TextState& t = text_state();
  int n = code - 31;
  if (n < 1 || n > t.slots[t.current - 1].glyph_count) n = kQuestionMark;
  t.shear = false;
  select_subalphabet(t.current);
  if (t.current != kStan) {
    if (t.current == kItal && t.font_type == 1) {
      t.shear = true;
    } else {
      const Remapped r = remap_glyph(n);
      n = r.glyph;
      if (r.missing) {
        const float own_spacing = t.spacing;
        select_subalphabet(kStan);
        if (t.current == kScri) {
          t.shear = true;
          // A sign after a script letter keeps its distance from the
          // letter's trailing stroke.
          if (t.previous_fallback == 0 && n != 1) advance_pen(own_spacing);
        } else if (t.current == kItal) {
          t.shear = true;
        }
      }
      t.previous_fallback = r.missing ? 1 : 0;
    }
  }
  float w;
  if (t.hardware_kind != 0 && t.current == kStan && !pen_stage_active(kProjectionStage)) {
    w = hardware_glyph(n);
  } else if (n == 1) {
    w = t.style.fixed ? fixed_cell() : t.blank_width * t.x_scale;
  } else {
    const std::int16_t* record = locate_record(n);
    w = glyph_width(record);
    if (!t.measuring) {
      for (int at = 1; at < record[0];) {
        const StrokeHeader h = read_stroke_header(record, at);
        draw_glyph_stroke(t.words + h.first - 1, h.count, h.dx, h.dy);
      }
    }
  }
  advance_pen(t.spacing + w);
}

// Greek has its own index but uses slot 1's stroke words, and the fourth slot borrows both tables.
void load_default_font() {
  reset_font(1);
  register_set(kStandardA, true, true, 132);
  register_set(kGreekB, false, true, 95);
  register_set(kMathSet, true, true, 95);
  register_set(kStandardA, false, false, 102);
  register_set(kScriptSet, true, true, 102);
  register_set(kCyrillicSet, true, true, 95);
}

void load_complex_font() {
  reset_font(3);
  register_set(kComplexStandard, true, true, 146);
  register_set(kComplexGreek, true, true, 95);
  register_set(kMathSet, true, true, 95);
  register_set(kComplexItalic, true, true, 102);
  register_set(kScriptSet, true, true, 102);
  register_set(kCyrillicSet, true, true, 95);
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void velalf(void) {
  check_level(1, 3, "velalf");  // warns, and loads the font all the same
  load_default_font();
}

void complx(void) {
  check_level(1, 3, "complx");
  load_complex_font();
}

void smxalf(const char* alph, const char* c1, const char* c2, int n) {
  check_level(1, 3, "smxalf");
  if (check_range(n, 1, 6)) return;
  const int alphabet = keyword_index("STAN+GREE+MATH+ITAL+SCRI+RUSS+INST", 7, alph ? alph : "");
  if (!alphabet) return;
  TextState& t = text_state();
  if (alphabet == t.base_alphabet) {
    warning(19);
    return;
  }
  t.mixed = true;
  t.shifts[n - 1] = {alphabet, c1 ? c1[0] : '\0', c2 ? c2[0] : '\0'};
}

void mixalf(void) {
  check_level(1, 3, "mixalf");
  text_state().exponent_mode = true;
}

}  // extern "C"
