// Sorting of coordinate pairs: a shell sort, in place and without memory
// of its own.
#include "draw/sort.h"

#include <utility>

namespace veltra {

void sort_pairs(float* x, float* y, int n, bool ascending) {
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < n; ++i) {
      for (int j = i - gap; j >= 0; j -= gap) {
        const bool in_order = ascending ? x[j] <= x[j + gap] : x[j] >= x[j + gap];
        if (in_order) break;
        std::swap(x[j], x[j + gap]);
        std::swap(y[j], y[j + gap]);
      }
    }
  }
}

}  // namespace veltra
