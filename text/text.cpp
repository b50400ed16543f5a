// Character size and angle, and the alphabet defaults.
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

void text_defaults() {
  TextState& t = g.text;
  t.height = 36;
  t.angle = 0;
  t.hardware_font = false;
  t.ps_font_index = 0;
  t.ps_font_name.clear();
}

// The default stroke alphabet is chosen here once the fonts exist.
void alphabet_defaults() {}

}  // namespace veltra

using namespace veltra;

extern "C" {

void height(int nheight) {
  if (check_level(1, 3, "height")) return;
  if (check_range(nheight, 1, 0)) return;
  g.text.height = nheight;
}

void angle(int nangle) {
  if (check_level(1, 3, "angle")) return;
  g.text.angle = float(nangle);
}

}  // extern "C"
