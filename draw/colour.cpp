// The 256-entry colour table, the predefined tables, named colours and
// the current colour.
#include <algorithm>
#include <cmath>

#include "draw/pen.h"
#include "draw/screen_mode.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

// Fills the 256-entry table of the current ColourState and keeps the values that depend on it: the
// indices of the named colours, the foreground and background, the usable range and the sequence
// for curves. Selecting a table rebuilds its entries in place, derives those values and ends by
// selecting the foreground, so the pen and the device follow at once. The extern "C" entry points
// check level and arguments, then go through the same two selection functions as the run defaults.
// The enum values index kNamed and match the keyword order in setvlt, so all three must change
// together.
enum Table { SMAL, RAIN, SPEC, GREY, RRAI, RSPE, RGRE, VGA, TEMP };

// Columns follow the first nine keywords of color: white, red, green, yellow, blue, orange, cyan,
// magenta, black.
const int kNamed[9][9] = {
    {1, 2, 3, 5, 4, 6, 7, 8, 1},                // SMAL
    {255, 254, 138, 192, 30, 223, 96, 13, 0},   // RAIN
    {255, 254, 154, 205, 53, 235, 103, 1, 0},   // SPEC
    {255, 230, 185, 150, 95, 215, 175, 110, 255},  // GREY
    {255, 254, 138, 192, 30, 223, 96, 13, 0},   // RRAI (reversed below)
    {255, 254, 154, 205, 53, 235, 103, 1, 0},   // RSPE
    {255, 230, 185, 150, 95, 215, 175, 110, 255},  // RGRE
    {15, 4, 2, 14, 1, 12, 3, 5, 0},             // VGA
    {255, 254, 138, 192, 30, 223, 96, 13, 0},   // TEMP
};

struct Anchor {
  int index;
  unsigned rgb;
};

// Indices must rise strictly, since interpolate divides by their differences, and must run from 1
// to 254, since it fills nothing outside the anchors but entries 0 and 255.
const Anchor kRainbow[] = {
    {1, 0x220044},   {5, 0x330066},   {13, 0x3300AA},  {18, 0x2200CC},  {22, 0x2200EE},
    {26, 0x1100FF},  {30, 0x0000FF},  {43, 0x0033FF},  {50, 0x004CFF},  {68, 0x0093FF},
    {75, 0x00ACFF},  {96, 0x00FFFF},  {102, 0x00FFEA}, {117, 0x00FFAA}, {125, 0x00FF66},
    {130, 0x00FF44}, {138, 0x00FF00}, {146, 0x44FF00}, {156, 0x6DFF00}, {161, 0x80FF00},
    {183, 0xDDFF00}, {189, 0xF2FF00}, {192, 0xFFFF00}, {208, 0xFFBB00}, {214, 0xFFA600},
    {237, 0xFF4400}, {243, 0xFF2F00}, {254, 0xFF0000}};

const Anchor kSpectrum[] = {{1, 0xFF00FF},   {52, 0x0000FF},  {102, 0x00FFFF},
                            {153, 0x00FF00}, {204, 0xFFFF00}, {254, 0xFF0000}};

const unsigned kSmall[9] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF,
                            0xFFFF00, 0xFF5500, 0x00FFFF, 0xFF00FF};
const unsigned kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                           0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                           0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

int channel(unsigned rgb, int shift) { return int((rgb >> shift) & 0xFF); }

// Entries 1..254 interpolated per channel between anchors; 0 black, 255 white.
void interpolate(unsigned* table, const Anchor* anchors, int count) {
  table[0] = 0x000000;
  table[255] = 0xFFFFFF;
  for (int a = 0; a + 1 < count; ++a) {
    const Anchor lo = anchors[a], hi = anchors[a + 1];
    // Both ends are included, so an inner anchor is written by two spans, with the same colour
    // each time. Between anchors 43 (0x0033FF) and 50 (0x004CFF), entry 45 has t = 2/7 and green
    // 51 + 25 * 2/7, rounded to 58.
    for (int i = lo.index; i <= hi.index; ++i) {
      const double t = double(i - lo.index) / double(hi.index - lo.index);
      unsigned rgb = 0;
      for (int shift = 16; shift >= 0; shift -= 8) {
        const double v = channel(lo.rgb, shift) + t * (channel(hi.rgb, shift) - channel(lo.rgb, shift));
        rgb |= unsigned(std::lround(v)) << shift;
      }
      table[i] = rgb;
    }
  }
}

// An interpolated table, made once: a plot run selects its table as it
// starts, and interpolating takes longer than a small run's drawing.
template <const auto& anchors>
const unsigned* interpolated() {
  // The struct wraps the array because a lambda cannot return a bare array by value.
  struct Table {
    unsigned rgb[256];
  };
  static const Table table = [] {
    Table made{};
    interpolate(made.rgb, anchors, int(std::size(anchors)));
    return made;
  }();
  return table.rgb;
}

// SMAL writes only entries 0 to 8 and VGA only 0 to 15; higher entries keep what the previous
// table left there.
void build_table(unsigned* table, int t) {
  switch (t) {
    case SMAL:
      // On paper the foreground index 1 is the ink and index 0 the paper.
      std::copy(kSmall, kSmall + 9, table);
      if (device_has(kPaperColours)) std::swap(table[0], table[1]);
      return;
    case VGA:
      // Likewise for the foreground index 15.
      std::copy(kVga, kVga + 16, table);
      if (device_has(kPaperColours)) std::swap(table[0], table[15]);
      return;
    case GREY:
    case RGRE:
      for (unsigned i = 0; i < 256; ++i) table[i] = i * 0x010101u;
      break;
    case RAIN:
    case RRAI:
      // Copied out because the reversal below works in place and must not touch the shared table.
      std::copy_n(interpolated<kRainbow>(), 256, table);
      break;
    case SPEC:
    case RSPE:
      std::copy_n(interpolated<kSpectrum>(), 256, table);
      break;
    case TEMP:
      for (int i = 0; i < 256; ++i) {
        // Red reaches full strength at 150, green starts at 120 and blue at 190, so entry 255
        // comes out white.
        const unsigned red = i >= 150 ? 255u : unsigned(1.7 * i + 0.5);
        const unsigned green = i < 120 ? 0u : unsigned(1.8888889 * (i - 120) + 0.5);
        const unsigned blue = i < 190 ? 0u : unsigned(3.9230769 * (i - 190) + 0.5);
        table[i] = red << 16 | green << 8 | blue;
      }
      return;
  }
  if (t == RRAI || t == RSPE || t == RGRE) std::reverse(table, table + 256);
}

}  // namespace

void select_colour_table(int t) {
  ColourState& c = colour_state();
  // Must precede every use of t, which indexes kNamed unchecked and so has to lie in 0 to 8.
  if (device_has(kSmallColourTableOnly)) t = SMAL;
  c.table_number = t;
  std::copy(kNamed[t], kNamed[t] + 9, c.named);
  // The tables that run from black at 0 to white at 255: on paper the
  // ink is their black end, the paper their white end.
  const bool black_to_white = (t >= RAIN && t <= GREY) || t == TEMP;
  const bool paper = device_has(kPaperColours);
  if (device_has(kWhiteIsIndexZero) && black_to_white) c.named[0] = 0;
  // Mirrors the coloured names along with the table: red at 254 in RAIN is at 1 in RRAI.
  if (t >= RRAI && t <= RGRE)
    for (int i = 1; i <= 7; ++i) c.named[i] = 255 - c.named[i];
  // keep_table spares the present entries for one selection only; the derived values are still set
  // anew.
  if (c.keep_table)
    c.keep_table = false;
  else
    build_table(c.table, t);
  // Modulo 8 leaves out the ninth name, black; element 8 starts again with the first.
  for (int i = 0; i < 30; ++i) c.curve_sequence[i] = c.named[i % 8];
  const int table_foreground = t == SMAL ? 1 : (t == VGA ? 15 : 255);
  // Reversed colours put dark ink on a white background, which paper
  // has already: swapping again would make the ink white.
  if (resolved_screen_mode() == kReversedScreenMode && device_has(kReversible) && !paper)
    std::swap(c.table[0], c.table[table_foreground]);
  c.below = 0, c.above = 255, c.background = 0, c.foreground = 255;
  if (paper && black_to_white) {
    // Here the indices change places and the table stays; for SMAL and VGA build_table swaps the
    // entries instead, so their foreground index holds.
    c.foreground = 0;
    c.background = 255;
  } else if (t == SMAL) {
    c.above = 9, c.foreground = 1;
  } else if (t == VGA) {
    c.above = 15, c.foreground = 15;
  }
  // The range excludes both bounds: 1 to 8 for SMAL, 1 to 14 for VGA, otherwise 1 to 254.
  c.first = c.below + 1;
  c.last = c.above - 1;
  select_colour(c.foreground);
}

void select_colour(int index) {
  // Points still buffered belong to the old colour and must reach the device before it changes.
  pen_flush();
  colour_state().current = index;
  device_set_colour(index);
}

int default_colour_table() { return device_has(kMonochrome) ? RGRE : RAIN; }

void colour_defaults() {
  colour_state().current = 0;
  select_colour_table(default_colour_table());
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void setvlt(const char* name) {
  if (check_level(1, 3, "setvlt")) return;
  // The match counts from 1, the table numbers from 0; zero leaves the table as it is.
  const int index = keyword_index("SMAL+RAIN+SPEC+GREY+RRAI+RSPE+RGRE+VGA +TEMP", 9, name);
  if (index) select_colour_table(index - 1);
}

void setclr(int index) {
  if (check_level(1, 3, "setclr")) return;
  if (check_range(index, 0, 255)) return;
  select_colour(index);
}

void color(const char* name) {
  if (check_level(1, 3, "color")) return;
  const int index =
      keyword_index("WHIT+RED +GREE+YELL+BLUE+ORAN+CYAN+MAGE+BLAC+FORE+BACK", 11, name);
  if (!index) return;
  const ColourState& c = colour_state();
  if (index <= 9)
    select_colour(c.named[index - 1]);
  else if (index == 11)
    select_colour(c.background);
  else
    select_colour(c.foreground);
}

}  // extern "C"
