// Constants and helpers that the projection formulas
// (maps/projection_table.cpp) and their fast array paths
// (maps/projection.cpp) share, so that both compute the same bits.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <numbers>

namespace veltra::projection_math {

constexpr double kPi = std::numbers::pi;
constexpr double kRad = kPi / 180;

inline double clamp1(double c) { return std::clamp(c, -1.0, 1.0); }

// Taylor terms of sin x / x and cos x in x^2, highest first, as Horner's
// scheme takes them: every path (one, two or four points at a time) uses
// them in this order, so that all give the same bits.
constexpr double kSinTerms[] = {1.0 / 6227020800.0, -1.0 / 39916800, 1.0 / 362880, -1.0 / 5040,
                                1.0 / 120, -1.0 / 6, 1};
constexpr double kCosTerms[] = {-1.0 / 87178291200.0, 1.0 / 479001600.0, -1.0 / 3628800,
                                1.0 / 40320, -1.0 / 720, 1.0 / 24, -0.5, 1};

// Sine and cosine of |x| <= pi/2 by their Taylor polynomials, within
// 1e-9: the world transforms take latitudes and half longitudes, and
// this is several times faster than the library's full-range routines.
inline void sincos_quadrant(double x, double* s, double* c) {
  const double x2 = x * x;
  double t = kSinTerms[0];
  for (size_t k = 1; k < std::size(kSinTerms); ++k) t = kSinTerms[k] + x2 * t;
  *s = x * t;
  t = kCosTerms[0];
  for (size_t k = 1; k < std::size(kCosTerms); ++k) t = kCosTerms[k] + x2 * t;
  *c = t;
}

}  // namespace veltra::projection_math
