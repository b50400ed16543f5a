// Line styles: dash patterns and the eight predefined line types.
#include "draw/pen.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

const int kTypeCounts[8] = {1, 2, 2, 4, 4, 2, 2, 2};
const int kTypeLengths[8][4] = {{1}, {1, 10}, {10, 10}, {30, 15, 10, 15},
                                {1, 15, 15, 15}, {20, 15}, {1, 20}, {30, 20}};

}  // namespace

void select_line_pattern(const int* lengths, int count) {
  LineState& l = line_state();
  for (int i = 0; i < count; ++i) l.pattern[i] = float(lengths[i]);
  l.pattern_length = count;
  reset_dash_phase();
}

namespace {

// The dash lengths of line type 0..7 (a length 0 draws as 1); returns
// their count.
int line_type_lengths(int type, int* lengths) {
  for (int i = 0; i < kTypeCounts[type]; ++i)
    lengths[i] = kTypeLengths[type][i] > 0 ? kTypeLengths[type][i] : 1;
  return kTypeCounts[type];
}

}  // namespace

void select_line_type(int type) {
  line_state().line_type = type;
  int lengths[4];
  select_line_pattern(lengths, line_type_lengths(type, lengths));
}

void line_defaults() {
  const int solid_line = 1;
  select_line_pattern(&solid_line, 1);
  line_state().line_type = 0;
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void myline(const int* lengths, int count) {
  check_level(1, 3, "myline");  // warns, and goes on
  if (check_range(count, 1, LineState::kMaxPattern)) return;
  if (!lengths) {
    warning_int(2, count);
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (lengths[i] <= 0) {
      warning_int(2, lengths[i]);
      return;
    }
  }
  select_line_pattern(lengths, count);
}

// lintyp sets its type's pattern through myline, so at level 0 both
// routines give their level warning.
void lintyp(int type) {
  check_level(1, 3, "lintyp");  // warns, and goes on
  if (check_range(type, 0, 7)) return;
  line_state().line_type = type;
  int lengths[4];
  myline(lengths, line_type_lengths(type, lengths));
}

// Each named line type warns under its own name and then calls lintyp,
// so at level 0 it gives three level warnings: its own, lintyp's and
// myline's.
#define VELTRA_LINE_TYPE(name, type) \
  void name(void) {                  \
    check_level(1, 3, #name);        \
    lintyp(type);                    \
  }
VELTRA_LINE_TYPE(solid, 0)
VELTRA_LINE_TYPE(dot, 1)
VELTRA_LINE_TYPE(dash, 2)
VELTRA_LINE_TYPE(chndsh, 3)
VELTRA_LINE_TYPE(chndot, 4)
VELTRA_LINE_TYPE(dashm, 5)
VELTRA_LINE_TYPE(dotl, 6)
VELTRA_LINE_TYPE(dashl, 7)
#undef VELTRA_LINE_TYPE

}  // extern "C"
