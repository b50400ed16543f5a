// The exact stage of the geometric predicates: every difference of two
// coordinates is kept as an exact two-term sum, every product as an exact
// two-term product, and the determinant as a non-overlapping expansion
// whose largest term carries its sign.
#include "surfaces/predicates.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace veltra::geometry {
namespace {

// x + y == a + b exactly, x the rounded sum.
inline void two_sum(double a, double b, double& x, double& y) {
  x = a + b;
  const double bv = x - a;
  const double av = x - bv;
  y = (a - av) + (b - bv);
}

// |a| >= |b| (or a == 0): the cheaper exact sum.
inline void fast_two_sum(double a, double b, double& x, double& y) {
  x = a + b;
  y = b - (x - a);
}

// x + y == a * b exactly.
inline void two_product(double a, double b, double& x, double& y) {
  x = a * b;
  y = std::fma(a, b, -x);
}

// An expansion: n non-overlapping terms in increasing magnitude, no zeros
// except a single zero for the value 0.
template <int N>
struct Expansion {
  double term[N];
  int n = 0;
  double sign() const { return term[n - 1]; }
};

// a - b as an expansion of one or two terms.
Expansion<2> difference(double a, double b) {
  Expansion<2> e;
  const double x = a - b;
  const double bv = a - x;
  const double av = x + bv;
  const double y = (a - av) + (bv - b);
  if (y != 0) e.term[e.n++] = y;
  e.term[e.n++] = x;
  return e;
}

// h = e + f; h has room for e.n + f.n terms.
int sum_terms(const double* e, int en, const double* f, int fn, double* h) {
  int ei = 0, fi = 0, hn = 0;
  double q, qnew, hh;
  // Takes the smaller-magnitude head of e or f.
  auto next = [&]() {
    if (fi >= fn || (ei < en && ((f[fi] > e[ei]) == (f[fi] > -e[ei])))) return e[ei++];
    return f[fi++];
  };
  q = next();
  if (ei < en && fi < fn) {
    fast_two_sum(next(), q, qnew, hh);
    q = qnew;
    if (hh != 0) h[hn++] = hh;
  }
  while (ei < en || fi < fn) {
    two_sum(q, next(), qnew, hh);
    q = qnew;
    if (hh != 0) h[hn++] = hh;
  }
  if (q != 0 || hn == 0) h[hn++] = q;
  return hn;
}

// h = e * b; h has room for 2 * e.n terms.
int scale_terms(const double* e, int en, double b, double* h) {
  int hn = 0;
  double q, hh, p1, p0, s;
  two_product(e[0], b, q, hh);
  if (hh != 0) h[hn++] = hh;
  for (int i = 1; i < en; ++i) {
    two_product(e[i], b, p1, p0);
    two_sum(q, p0, s, hh);
    if (hh != 0) h[hn++] = hh;
    fast_two_sum(p1, s, q, hh);
    if (hh != 0) h[hn++] = hh;
  }
  if (q != 0 || hn == 0) h[hn++] = q;
  return hn;
}

template <int A, int B>
Expansion<A + B> operator+(const Expansion<A>& e, const Expansion<B>& f) {
  Expansion<A + B> h;
  h.n = sum_terms(e.term, e.n, f.term, f.n, h.term);
  return h;
}

template <int A>
Expansion<A> operator-(Expansion<A> e) {
  for (int i = 0; i < e.n; ++i) e.term[i] = -e.term[i];
  return e;
}

template <int A, int B>
Expansion<A + B> operator-(const Expansion<A>& e, const Expansion<B>& f) {
  return e + (-f);
}

// The product, accumulated one scaled copy of e per term of f.
template <int A, int B>
Expansion<2 * A * B> operator*(const Expansion<A>& e, const Expansion<B>& f) {
  Expansion<2 * A * B> h;
  double other[2 * A * B], scaled[2 * A];
  double* acc = h.term;
  double* spare = other;
  int n = scale_terms(e.term, e.n, f.term[0], acc);
  for (int j = 1; j < f.n; ++j) {
    const int sn = scale_terms(e.term, e.n, f.term[j], scaled);
    n = sum_terms(acc, n, scaled, sn, spare);
    std::swap(acc, spare);
  }
  if (acc != h.term) std::copy(acc, acc + n, h.term);
  h.n = n;
  return h;
}

}  // namespace

double orient2d_exact(double ax, double ay, double bx, double by, double cx, double cy) {
  const auto acx = difference(ax, cx), bcx = difference(bx, cx);
  const auto acy = difference(ay, cy), bcy = difference(by, cy);
  return (acx * bcy - acy * bcx).sign();
}

double incircle_exact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                      double dy) {
  const auto adx = difference(ax, dx), bdx = difference(bx, dx), cdx = difference(cx, dx);
  const auto ady = difference(ay, dy), bdy = difference(by, dy), cdy = difference(cy, dy);
  const auto alift = adx * adx + ady * ady;
  const auto blift = bdx * bdx + bdy * bdy;
  const auto clift = cdx * cdx + cdy * cdy;
  const auto bc = bdx * cdy - cdx * bdy;
  const auto ca = cdx * ady - adx * cdy;
  const auto ab = adx * bdy - bdx * ady;
  return (alift * bc + blift * ca + clift * ab).sign();
}

}  // namespace veltra::geometry
