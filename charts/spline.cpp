// Interpolating B-splines through data points: the collocation system is
// banded and solved by Gaussian elimination without pivoting (collocation
// matrices of B-splines are totally positive, so no pivoting is needed);
// values come from the B-spline recurrence.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/curve_state.h"

namespace veltra {

namespace {

constexpr int kBandCapacity = 1000;
constexpr int kWorkFloats = 1820;

// Entry (row, column) of the band matrix: 2K - 1 rows per column, the
// diagonal in row K - 1.
struct Band {
  float* w;
  int rows, middle;
  float& at(int row, int column) const { return w[row + column * rows]; }
};

// Values of the K B-splines that are not zero at u, with
// t[left] <= u <= t[left + 1]; b[i] belongs to B-spline left - K + 1 + i.
void bspline_values(const float* t, int order, int left, float u, float* b) {
  float right_gap[kMaxSplineOrder], left_gap[kMaxSplineOrder];
  b[0] = 1;
  for (int j = 1; j < order; ++j) {
    right_gap[j - 1] = t[left + j] - u;
    left_gap[j - 1] = u - t[left + 1 - j];
    float saved = 0;
    for (int i = 0; i < j; ++i) {
      const float term = b[i] / (right_gap[i] + left_gap[j - 1 - i]);
      b[i] = saved + right_gap[i] * term;
      saved = left_gap[j - 1 - i] * term;
    }
    b[j] = saved;
  }
}

bool usable(float v) { return v != 0 && std::isfinite(v); }

// LU factorisation in place; false for a zero pivot.
bool factor_band(const Band& a, int n, int bands) {
  const int mid = a.middle;
  for (int i = 0; i < n - 1; ++i) {
    const float pivot = a.at(mid, i);
    if (!usable(pivot)) return false;
    const int jmax = std::min(bands, n - 1 - i);
    for (int j = 1; j <= jmax; ++j) a.at(mid + j, i) /= pivot;
    for (int k = 1; k <= jmax; ++k) {
      const float factor = a.at(mid - k, i + k);
      for (int j = 1; j <= jmax; ++j) a.at(mid - k + j, i + k) -= a.at(mid + j, i) * factor;
    }
  }
  return usable(a.at(mid, n - 1));
}

void solve_band(const Band& a, int n, int bands, float* b) {
  const int mid = a.middle;
  for (int i = 0; i < n - 1; ++i) {
    const int jmax = std::min(bands, n - 1 - i);
    for (int j = 1; j <= jmax; ++j) b[i + j] -= b[i] * a.at(mid + j, i);
  }
  for (int i = n - 1; i > 0; --i) {
    b[i] /= a.at(mid, i);
    const int jmax = std::min(bands, i);
    for (int j = 1; j <= jmax; ++j) b[i - j] -= b[i] * a.at(mid - j, i);
  }
  b[0] /= a.at(mid, 0);
}

void place_knots(SplineFit& s) {
  const int n = s.n, order = s.order;
  const float* p = s.params;
  for (int i = 0; i < order; ++i) {
    s.knots[i] = p[0];
    s.knots[n + i] = p[n - 1] + 1e-7f;
  }
  for (int i = order; i < n; ++i) {
    if (order % 2)
      s.knots[i] = (p[i - (order - 1) / 2 - 1] + p[i - (order - 1) / 2]) / 2;
    else
      s.knots[i] = p[i - order / 2];
  }
}

// Builds the collocation matrix; false when a parameter lies outside the
// knot interval that its row may use, or that interval is empty.
bool collocation_matrix(const SplineFit& s, const Band& a) {
  const int n = s.n, order = s.order;
  const float* t = s.knots;
  std::fill(a.w, a.w + a.rows * n, 0.0f);
  float b[kMaxSplineOrder];
  int left = order - 1;
  for (int i = 0; i < n; ++i) {
    const float u = s.params[i];
    const int limit = std::min(i + order, n);
    left = std::max(left, i);
    if (u < t[left]) return false;
    while (u >= t[left + 1]) {
      if (++left < limit) continue;
      --left;
      if (u > t[left + 1]) return false;
      break;
    }
    if (!(t[left + 1] > t[left])) return false;
    bspline_values(t, order, left, u, b);
    for (int j = 0; j < order; ++j) a.at(a.middle + i - (left - order + 1 + j), left - order + 1 + j) = b[j];
  }
  return true;
}

bool all_finite(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

}  // namespace

int fit_spline(SplineFit& s, const float* x, const float* y, int n, int order, bool parametric) {
  s = SplineFit{};
  if ((2 * order - 1) * n > kBandCapacity || order > n) return 31;
  float* work = static_cast<float*>(std::malloc(sizeof(float) * kWorkFloats));
  if (!work) return 53;
  s.work = work;
  s.n = n, s.order = order, s.parametric = parametric;
  s.params = work + kBandCapacity;
  s.coef_x = s.params + n;
  s.coef_y = s.coef_x + n;
  s.knots = s.coef_y + n;
  if (parametric) {
    s.params[0] = 0;
    for (int i = 0; i + 1 < n; ++i)
      s.params[i + 1] = s.params[i] + std::sqrt((x[i + 1] - x[i]) * (x[i + 1] - x[i]) +
                                                (y[i + 1] - y[i]) * (y[i + 1] - y[i]));
  } else {
    for (int i = 0; i < n; ++i) {
      if (i > 0 && !(x[i] > x[i - 1])) return 32;
      s.params[i] = x[i];
    }
  }
  place_knots(s);
  const Band a{work, 2 * order - 1, order - 1};
  if (!collocation_matrix(s, a) || !factor_band(a, n, order - 1)) return 38;
  std::copy(y, y + n, s.coef_y);
  solve_band(a, n, order - 1, s.coef_y);
  bool finite = all_finite(s.coef_y, n);
  if (parametric) {
    std::copy(x, x + n, s.coef_x);
    solve_band(a, n, order - 1, s.coef_x);
    finite = finite && all_finite(s.coef_x, n);
  }
  return finite ? 0 : 38;
}

void free_spline(SplineFit& s) {
  std::free(s.work);
  s = SplineFit{};
}

void evaluate_spline(const SplineFit& s, float u, int* left, float* x, float* y) {
  const float* t = s.knots;
  int l = std::clamp(*left, s.order - 1, s.n - 1);
  while (l < s.n - 1 && u >= t[l + 1]) ++l;
  while (l > s.order - 1 && u < t[l]) --l;
  *left = l;
  float b[kMaxSplineOrder];
  bspline_values(t, s.order, l, u, b);
  const int first = l - s.order + 1;
  float vx = 0, vy = 0;
  for (int j = 0; j < s.order; ++j) {
    vy += s.coef_y[first + j] * b[j];
    if (s.parametric) vx += s.coef_x[first + j] * b[j];
  }
  *y = vy;
  if (s.parametric) *x = vx;
}

}  // namespace veltra
