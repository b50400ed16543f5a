// Internal services of the text subsystem: the stroke-font renderer, text
// strings and numbers, hardware fonts and the instruction alphabet.
#pragma once

#include "text/text_state.h"

namespace veltra {

// Fonts and the renderer.
void reset_font(int type);
void register_subalphabet(const void* words, bool has_words, const void* index, bool has_index,
                          int index_count, int records, int glyph_count);
void select_subalphabet(int n);
struct Remapped {
  int glyph;
  bool missing;
};
Remapped remap_glyph(int n);
void unpack_byte_pair(unsigned word, int* low, int* high);
float glyph_width(const short* record);
void draw_glyph_stroke(const unsigned short* words, int count, float dx, float dy);
bool handle_shift_character(int code);
void draw_character(int code);
void load_default_font();
void load_complex_font();
// Sets the height without a level check; forgets the cached scales and
// re-selects an active hardware font at the new size.
void set_height(int n);
void set_angle(int degrees);
// Per-text state before the first character of a text.
void begin_text();
// Moves the text pen along the base line / upwards by d plot units.
void advance_pen(float d);
void raise_pen(float d);

// Text strings and numbers.
void draw_string(const char* text, int nx, int ny);
void draw_text(const char* text, int nx, int ny, int angle, int height);
int text_width(const char* text);
void text_extent(const char* text, int* above, int* below, int* length);
void draw_number_at(float x, int ndig, int nx, int ny);
// Number texts: buffer has room for size characters and the terminator;
// a text that would not fit is cut. Return the text length.
int format_number(float x, int ndig, char* buffer, int size);
int format_number_exp(float x, int ndig, char* buffer, int size, char form);
int number_length(float x, int ndig);
int int_text(int n, char* buffer);
bool exponent_mode();
void set_exponent_mode(bool on);
// Replaces two-character escapes by accented letters (codes 127..177);
// returns the new length.
int substitute_special(char* text, int n);

// Hardware fonts.
void load_postscript_widths(int font_index);
void hardware_character(int code, float width);
float hardware_width(int glyph);
void reselect_postscript_font();
// The window font again at the current height and angle, while one is chosen.
void remake_window_font();

// Groups of reset(): each restores the defaults of one text setting.
void restore_height();        // "HEIG"
void restore_angle();         // "ANGL"
void restore_char_slant();    // "CHAA"
void restore_char_spacing();  // "CHAS"
void restore_char_width();    // "CHAW"
void restore_fixed_width();   // "FIXS"
void restore_mixed_alphabet();  // "SMXA"
void restore_exponent_mode();   // "MIXA"

// Instruction alphabet.
void clear_instruction();
void collect_instruction(int code);
void finish_instruction();
void run_instructions(const char* buffer, int length);

}  // namespace veltra

// The measure of a text for the demonstration program, which is C.
