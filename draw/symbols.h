// Plot symbols.
#pragma once

namespace veltra {

// Draws symbol n (0..21) centred at the plot point (nx, ny) in the current
// symbol size and angle, without level or page checks.
void draw_symbol(int n, int nx, int ny);

}  // namespace veltra
