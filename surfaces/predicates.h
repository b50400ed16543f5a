// Exact geometric predicates for points given in single precision: the
// orientation of three points and the in-circle test of four. Each first
// evaluates in double precision with a forward error bound and, only when
// the bound cannot decide the sign, recomputes the determinant exactly in
// expansion arithmetic (sums of non-overlapping doubles). The sign is then
// always right, also for collinear and cocircular points, so algorithms
// built on them never see contradicting answers.
#pragma once

#include <cmath>

namespace veltra::geometry {

double orient2d_exact(double ax, double ay, double bx, double by, double cx, double cy);
double incircle_exact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                      double dy);

// Positive when a, b, c turn counter-clockwise, negative when clockwise,
// zero when collinear. Exact for single-precision coordinates converted to
// double (no product can overflow or lose bits to underflow).
inline double orient2d(double ax, double ay, double bx, double by, double cx, double cy) {
  constexpr double kEps = 0x1p-53;
  constexpr double kBound = (3.0 + 16.0 * kEps) * kEps;
  const double left = (ax - cx) * (by - cy);
  const double right = (ay - cy) * (bx - cx);
  const double det = left - right;
  double sum;
  if (left > 0) {
    if (right <= 0) return det;
    sum = left + right;
  } else if (left < 0) {
    if (right >= 0) return det;
    sum = -left - right;
  } else {
    return det;  // left is exactly zero: det is -right rounded, whose sign is exact
  }
  const double bound = kBound * sum;
  if (det >= bound || -det >= bound) return det;
  return orient2d_exact(ax, ay, bx, by, cx, cy);
}

// Positive when d lies inside the circle through the counter-clockwise
// points a, b, c, negative outside, zero on it. Exact for single-precision
// coordinates converted to double.
inline double incircle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                       double dy) {
  constexpr double kEps = 0x1p-53;
  constexpr double kBound = (10.0 + 96.0 * kEps) * kEps;
  const double adx = ax - dx, bdx = bx - dx, cdx = cx - dx;
  const double ady = ay - dy, bdy = by - dy, cdy = cy - dy;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double alift = adx * adx + ady * ady;
  const double blift = bdx * bdx + bdy * bdy;
  const double clift = cdx * cdx + cdy * cdy;
  const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  const double bound = kBound * permanent;
  if (det > bound || -det > bound) return det;
  return incircle_exact(ax, ay, bx, by, cx, cy, dx, dy);
}

}  // namespace veltra::geometry
