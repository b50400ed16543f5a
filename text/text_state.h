// State of the text subsystem: character size and angle, the loaded
// stroke font and its sub-alphabets, the renderer's per-text state, the
// exponent and special characters, hardware fonts and the instruction
// alphabet.
#pragma once

#include "kernel/context.h"

#include <cstdint>
#include <string>

namespace veltra {

// One of the six sub-alphabets of the loaded font.
struct SubAlphabet {
  const std::uint16_t* words = nullptr;
  const std::int16_t* index = nullptr;
  int index_count = 0;
  int records = 0;      // stored glyph records; higher glyphs are empty
  int glyph_count = 0;  // highest glyph number accepted before remapping
  bool fixed_width = false;
  int grid_width = 6, grid_height = 7;
  float extra_spacing = 0;  // in units of the character height
  bool remap = false;
};

struct ShiftSlot {
  int alphabet = 0;  // 0 unused, 1..6 sub-alphabets, 7 instructions
  char shift_in = 0, shift_out = 0;
};

// Values of width ratio, spacing, slant and fixed width that every text
// starts from; the instruction alphabet changes only the working copies.
struct TypeStyle {
  float ratio = 1.0f;
  float spacing = 0;
  float slant = 0;
  bool fixed = false;
  float cell = 0;  // fixed-width cell factor
};

constexpr int kTabStops = 20;
constexpr int kInstructionCapacity = 20;
constexpr int kTextCapacity = 256;
constexpr int kHardwareGlyphs = 146;

struct TextState {
  // Size and direction.
  int height = 36;
  float angle = 0;  // whole degrees
  float sin_a = 0, cos_a = 1;

  // The loaded font.
  int font_type = 1;  // 1 default font, 3 complex font
  SubAlphabet slots[6];
  int slot_count = 0;
  float blank_width = 6;  // grid units
  float shear_divisor = 3.732f;
  float cell_constant = 1.4f;

  // The renderer.
  int cached = 0;  // sub-alphabet whose scales are current; 0 none
  float x_scale = 1, y_scale = 1, spacing = 0;
  const std::uint16_t* words = nullptr;
  const std::int16_t* index = nullptr;
  float pen_x = 0, pen_y = 0;
  int current = 1;       // current sub-alphabet (7 inside an instruction sequence)
  int base_alphabet = 1;
  int return_alphabet = 1;
  bool shear = false;
  int previous_fallback = -1;
  bool measuring = false;
  TypeStyle base;   // what every text starts from
  TypeStyle style;  // working values
  float shift1 = 0, shift2 = 0;  // raised/lowered part and offset of the base line

  // Shift characters of smxalf.
  bool mixed = false;
  ShiftSlot shifts[6];
  bool shift_active = false;
  int shift_alphabet = 0;
  char shift_out = 0;

  // Exponent, index and base characters.
  bool exponent_mode = false;
  float exponent_shift = 0.6f, exponent_height = 0.8f;
  char exponent_char = '[', index_char = ']', base_char = '$';
  float line_spacing = 1.5f;

  // Special-character substitution.
  bool special_chars = false;
  char special_shift[7] = {};
  bool no_page_check = false;

  // Hardware fonts: kind 0 stroke fonts, 1 PostScript font, 2 window font.
  int font_mode = 1;
  bool hardware_font = false;
  int hardware_kind = 0;
  int ps_font_index = 0;
  bool ps_font_selected = false;  // psfont chose the font of the texts
  std::string hardware_font_name;
  std::int16_t hardware_widths[kHardwareGlyphs] = {};

  // Instruction alphabet: per-text values and the pending instruction.
  float start_x = 0, start_y = 0;
  int base_height = 36;
  int base_colour = 0;
  float tabs[kTabStops] = {};
  char instruction[kInstructionCapacity + 1] = {};
  int instruction_length = 0;
  int letter_count = 0;
};

extern const ContextSlot<TextState> text_state_slot;
inline TextState& text_state() { return text_state_slot.get(); }

}  // namespace veltra
