// Sorting of coordinate pairs.
#pragma once

namespace veltra {

// Sorts x (ascending or descending) and moves y along with it.
void sort_pairs(float* x, float* y, int n, bool ascending);

}  // namespace veltra
