// Plot symbols: a shape table in a 100 x 100 design box, scaled to the
// symbol size.
#include "draw/symbols.h"

#include "draw/pen.h"
#include "kernel/state.h"

namespace veltra {

void draw_symbol(int, int, int) {}

}  // namespace veltra
