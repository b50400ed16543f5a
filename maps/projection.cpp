// Map projections: projct, the set-up of the current map axis system's
// projection and the forward transforms, and user_to_plot.
//
// Cylindrical (u, v in radians of the unit sphere unless noted):
//   MERC  v = ln tan(45 + phi/2), latitudes of +-90 taken as +-89.99
//   EXAC  Mercator on the WGS 84 ellipsoid (isometric latitude)
//   CORR  Miller's corrected Mercator, v = 1.25 ln tan(45 + 0.4 phi)
//   UTM   transverse Mercator of the sphere about the central longitude
//   OBLI  Mercator of the globe turned so that the great circle heading
//         east through the map's centre is its equator
//   EQUA  Lambert's cylindrical equal-area, v = sin phi
// World: MOLL Mollweide, AITO Aitoff, HAMM Hammer, WINK Winkel's tripel
//   (standard parallel 40 degrees), SANS sinusoidal, ELLI the elliptical
//   projection with straight, equally spaced parallels and meridians that
//   are half ellipses.
// Conic: CONF Lambert conformal, ALBE Albers equal-area, CONI equidistant,
//   each with standard parallels at a quarter and three quarters of the
//   latitude range; POLY the polyconic about the central longitude.
// Azimuthal: GNOM gnomonic (stops at 85 degrees), ORTH orthographic,
//   STER stereographic, AZIM equidistant, LAMB Lambert equal-area.
#include "maps/projection.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VELTRA_HAMMER_QUADS 1
#endif

#include "charts/axes.h"
#include "charts/chart_state.h"
#include "draw/pen.h"
#include "kernel/kernel.h"
#include "veltra.h"

namespace veltra {

const ContextSlot<MapState> map_state_slot;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRad = kPi / 180;
constexpr double kWgs84E = 0.0818191908426215;
constexpr double kWinkelCos = 0.7660444431189780;  // cos 40 degrees
constexpr double kGnomonicLimit = 85 * kRad;

double clamp1(double c) { return std::clamp(c, -1.0, 1.0); }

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
void sincos_quadrant(double x, double* s, double* c) {
  const double x2 = x * x;
  double t = kSinTerms[0];
  for (size_t k = 1; k < std::size(kSinTerms); ++k) t = kSinTerms[k] + x2 * t;
  *s = x * t;
  t = kCosTerms[0];
  for (size_t k = 1; k < std::size(kCosTerms); ++k) t = kCosTerms[k] + x2 * t;
  *c = t;
}

// Longitude difference brought into -180 ... 180.
double wrapped(double d) {
  if (d > 180) d -= 360 * std::ceil((d - 180) / 360);
  if (d < -180) d += 360 * std::ceil((-180 - d) / 360);
  return d;
}

double mercator_v(double phi_deg) {
  phi_deg = std::clamp(phi_deg, -89.99, 89.99);
  return std::log(std::tan((phi_deg / 2 + 45) * kRad));
}

// Mollweide's auxiliary angle: 2t + sin 2t = pi sin phi, by Newton's
// method (a few steps reach double precision away from the poles).
double mollweide_theta(double phi) {
  if (std::fabs(phi) >= kPi / 2 - 1e-12) return std::copysign(kPi / 2, phi);
  const double target = kPi * std::sin(phi);
  double t = phi;
  for (int i = 0; i < 40; ++i) {
    const double f = 2 * t + std::sin(2 * t) - target;
    const double d = 2 + 2 * std::cos(2 * t);
    if (d < 1e-15) break;
    const double step = f / d;
    t -= step;
    if (std::fabs(step) < 1e-14) break;
  }
  return t;
}

void cylindrical_point(const Projection& p, double l, double lat, double* u, double* v) {
  const double phi = kRad * lat;
  *u = kRad * l;
  switch (p.code) {
    case kMercator: *v = mercator_v(lat); break;
    case kExactMercator: {
      const double e_sin = kWgs84E * std::sin(kRad * std::clamp(lat, -89.99, 89.99));
      *v = mercator_v(lat) - kWgs84E * std::atanh(e_sin);
      break;
    }
    case kMiller: *v = 1.25 * std::log(std::tan(kPi / 4 + 0.4 * phi)); break;
    case kTransverseMercator: {
      const double b = std::clamp(std::cos(phi) * std::sin(kRad * l), -0.9999999, 0.9999999);
      *u = std::atanh(b);
      *v = std::atan2(std::sin(phi), std::cos(phi) * std::cos(kRad * l));
      break;
    }
    case kObliqueMercator: {
      const double x = std::cos(phi) * std::cos(kRad * l), y = std::cos(phi) * std::sin(kRad * l);
      const double z = std::sin(phi), c = std::cos(p.oblique_lat), s = std::sin(p.oblique_lat);
      *u = std::atan2(y, x * c + z * s);
      *v = mercator_v(std::asin(clamp1(z * c - x * s)) / kRad);
      break;
    }
    case kEqualAreaCylindrical: *v = std::sin(phi); break;
    default: *v = lat; break;
  }
}

void world_point(int code, double l, double lat, double* u, double* v) {
  l = wrapped(l);
  const double phi = kRad * lat;
  switch (code) {
    case kMollweide: {
      const double t = mollweide_theta(phi);
      *u = 2 * std::numbers::sqrt2 / kPi * kRad * l * std::cos(t);
      *v = std::numbers::sqrt2 * std::sin(t);
      return;
    }
    case kAitoff:
    case kHammer:
    case kWinkel: {
      // The angles alpha (distance from the centre of the doubled
      // hemisphere) and beta (its azimuth) of the transforms, in closed
      // form: sin(alpha) sin(beta) = cos phi sin(l/2), sin(alpha) cos(beta)
      // = sin phi.
      double cos_phi, sin_phi, cos_half, sin_half;
      sincos_quadrant(std::clamp(phi, -kPi / 2, kPi / 2), &sin_phi, &cos_phi);
      sincos_quadrant(kRad * l / 2, &sin_half, &cos_half);
      const double east = cos_phi * sin_half;
      const double c = std::clamp(cos_phi * cos_half, -1.0, 1.0);
      if (code == kHammer) {
        // 2 sin(alpha/2) / sin(alpha) = 1 / cos(alpha/2) = sqrt(2 / (1 + c)).
        const double k = std::numbers::sqrt2 / std::sqrt(1 + c);
        *u = 2 * k * east, *v = k * sin_phi;
        return;
      }
      const double alpha = std::acos(c), sin_alpha = std::sqrt(std::max(0.0, 1 - c * c));
      const double k = sin_alpha > 1e-12 ? alpha / sin_alpha : 1.0;
      *u = 2 * k * east, *v = k * sin_phi;
      if (code == kWinkel) *u = (kWinkelCos * kRad * l + *u) / 2, *v = (phi + *v) / 2;
      return;
    }
    case kSinusoidal: *u = std::cos(phi) * kRad * l, *v = phi; return;
    case kElliptical: {
      const double q = std::clamp(phi / (kPi / 2), -1.0, 1.0);
      *u = kRad * l * std::sqrt(1 - q * q), *v = phi;
      return;
    }
    default: *u = l, *v = lat; return;
  }
}

// Colatitude in radians from the map's pole.
double colatitude(const Projection& p, double lat) {
  return kRad * (p.southern ? 90 + lat : 90 - lat);
}

// Polyconic plane point: each parallel a circle of radius cot phi
// touching the central meridian at its true distance from the equator.
void polyconic_point(double l, double lat, double* u, double* v) {
  const double phi = kRad * std::clamp(lat, -90.0, 90.0), lam = kRad * l;
  if (std::fabs(phi) < 1e-10) {
    *u = lam, *v = 0;
    return;
  }
  const double e = lam * std::sin(phi), cot = 1 / std::tan(phi);
  *u = cot * std::sin(e);
  *v = phi + cot * (1 - std::cos(e));
}

// Angle and radius of a conic projection at longitude offset d (degrees).
void conic_polar(const Projection& p, double d, double lat, double* theta, double* rho) {
  const double theta0 = kRad * d;
  double chi = colatitude(p, lat);
  switch (p.code) {
    case kConformalConic:
      chi = std::min(chi, 179.99 * kRad);
      *theta = p.n * theta0, *rho = std::pow(std::tan(chi / 2), p.n) * p.k5;
      return;
    case kAlbers: {
      const double h = std::sin(chi / 2);
      *theta = p.k3 * theta0, *rho = std::sqrt(std::max(0.0, 4 * h * h / p.k3 + p.k4));
      return;
    }
    case kEquidistantConic: *theta = p.k1 * theta0, *rho = chi + p.k2 - p.a; return;
    default: *theta = theta0, *rho = chi; return;
  }
}

void conic_point(const Projection& p, double lon, double lat, double* u, double* v) {
  const double d = wrapped(lon - p.lc);
  if (p.code == kPolyconic) {
    polyconic_point(d, lat, u, v);
    *v -= p.rho_m;
    return;
  }
  double theta, rho;
  conic_polar(p, d, lat, &theta, &rho);
  *u = std::sin(theta) * rho;
  *v = p.rho_m - std::cos(theta) * rho;
  if (p.southern) *v = -*v;
}

// u, v of the cylindrical and world codes.
void plane_point(const Projection& p, double lon, double lat, double* u, double* v) {
  if (world_family(p.code))
    world_point(p.code, lon - p.lc, lat, u, v);
  else
    cylindrical_point(p, lon - p.lc, lat, u, v);
}

void set_conic_constants(Projection& p, float ya, float ye) {
  const double phi1 = ya + 0.25 * (ye - ya), phi2 = ya + 0.75 * (ye - ya);
  p.southern = (ya + ye) / 2.0 < 0;
  const double p1 = colatitude(p, phi1), p2 = colatitude(p, phi2);
  p.a = (p2 + p1) / 2;
  const double b = (p2 - p1) / 2;
  p.k1 = std::fabs(b) > 1e-12 ? std::cos(p.a) * std::sin(b) / b : std::cos(p.a);
  p.k2 = std::fabs(b) > 1e-12 ? b * std::tan(p.a) / std::tan(b) : std::tan(p.a);
  p.k3 = (std::cos(p1) + std::cos(p2)) / 2;
  if (std::fabs(p.k3) < 1e-12) p.k3 = 1e-12;
  const double h1 = std::sin(p1 / 2), h2 = std::sin(p2 / 2);
  p.k4 = 4 / (p.k3 * p.k3) * h1 * h1 * h2 * h2;
  const double dt = std::log(std::tan(p2 / 2)) - std::log(std::tan(p1 / 2));
  p.n = std::fabs(dt) > 1e-12 ? (std::log(std::sin(p2)) - std::log(std::sin(p1))) / dt
                              : std::cos(p1);
  p.k5 = std::sin(p2) / (std::pow(std::tan(p2 / 2), p.n) * p.n);
}

#if defined(__SSE2__)
// sincos_quadrant of two values: the same operations in the same order,
// so each lane is bit for bit the scalar result.
void sincos_quadrant_pair(__m128d x, __m128d* s, __m128d* c) {
  const __m128d x2 = _mm_mul_pd(x, x);
  __m128d t = _mm_set1_pd(kSinTerms[0]);
  for (size_t k = 1; k < std::size(kSinTerms); ++k)
    t = _mm_add_pd(_mm_set1_pd(kSinTerms[k]), _mm_mul_pd(x2, t));
  *s = _mm_mul_pd(x, t);
  t = _mm_set1_pd(kCosTerms[0]);
  for (size_t k = 1; k < std::size(kCosTerms); ++k)
    t = _mm_add_pd(_mm_set1_pd(kCosTerms[k]), _mm_mul_pd(x2, t));
  *c = t;
}

// Hammer plot points of two longitude offsets (within -180 ... 180, where
// wrapped() keeps them) and two finite latitudes, as world_point and
// geo_to_plot compute them: clamping with min and max equals std::clamp
// for numbers.
void hammer_pair(const Projection& p, __m128d l, __m128d lat, __m128d* xp, __m128d* yp) {
  const __m128d half_pi = _mm_set1_pd(kPi / 2), one = _mm_set1_pd(1.0);
  const __m128d phi = _mm_mul_pd(_mm_set1_pd(kRad), lat);
  __m128d sin_phi, cos_phi, sin_half, cos_half;
  sincos_quadrant_pair(_mm_min_pd(_mm_max_pd(phi, _mm_sub_pd(_mm_setzero_pd(), half_pi)), half_pi),
                       &sin_phi, &cos_phi);
  sincos_quadrant_pair(_mm_div_pd(_mm_mul_pd(_mm_set1_pd(kRad), l), _mm_set1_pd(2.0)), &sin_half,
                       &cos_half);
  const __m128d east = _mm_mul_pd(cos_phi, sin_half);
  const __m128d c = _mm_min_pd(_mm_max_pd(_mm_mul_pd(cos_phi, cos_half), _mm_set1_pd(-1.0)), one);
  const __m128d k = _mm_div_pd(_mm_set1_pd(std::numbers::sqrt2), _mm_sqrt_pd(_mm_add_pd(one, c)));
  const __m128d u = _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(2.0), k), east);
  const __m128d v = _mm_mul_pd(k, sin_phi);
  const __m128d s = _mm_set1_pd(p.s);
  *xp = _mm_add_pd(_mm_mul_pd(s, u), _mm_set1_pd(p.X0));
  *yp = _mm_sub_pd(_mm_set1_pd(p.Y0), _mm_mul_pd(s, v));
}

// Two longitudes or latitudes as doubles.
__m128d load_pair(const float* v) {
  return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v))));
}
__m128d load_pair(const double* v) { return _mm_loadu_pd(v); }

// The Hammer map's points two at a time, up to the first pair that needs
// wrapping or is not finite; returns the points done.
template <typename T>
int project_hammer_pairs(const Projection& p, const T* x, const T* y, float* px, float* py, int n) {
  const __m128d lc = _mm_set1_pd(p.lc), limit = _mm_set1_pd(180.0);
  const __m128d lat_limit = _mm_set1_pd(1e300);
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128 bound = _mm_set1_ps(kPlotBound);
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m128d l = _mm_sub_pd(load_pair(x + i), lc), lat = load_pair(y + i);
    // |l| <= 180 and |lat| <= 1e300 are false for NaN.
    const __m128d inside = _mm_and_pd(_mm_cmple_pd(_mm_andnot_pd(sign, l), limit),
                                      _mm_cmple_pd(_mm_andnot_pd(sign, lat), lat_limit));
    if (_mm_movemask_pd(inside) != 3) break;
    __m128d xd, yd;
    hammer_pair(p, l, lat, &xd, &yd);
    // Within the plot bound bounded_plot_value keeps a value as it is.
    const __m128 xf = _mm_cvtpd_ps(xd), yf = _mm_cvtpd_ps(yd);
    const __m128 kept = _mm_and_ps(_mm_cmple_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), xf), bound),
                                   _mm_cmple_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), yf), bound));
    if ((_mm_movemask_ps(kept) & 3) == 3) {
      _mm_storel_pi(reinterpret_cast<__m64*>(px + i), xf);
      _mm_storel_pi(reinterpret_cast<__m64*>(py + i), yf);
      continue;
    }
    double xp[2], yp[2];
    _mm_storeu_pd(xp, xd), _mm_storeu_pd(yp, yd);
    for (int j = 0; j < 2; ++j) {
      px[i + j] = bounded_plot_value(float(xp[j]));
      py[i + j] = bounded_plot_value(float(yp[j]));
    }
  }
  return i;
}
#endif

#if defined(VELTRA_HAMMER_QUADS)
// The pair path four lanes wide, for processors with AVX2 (checked at run
// time): the same operations in the same order and no fused multiply-add
// (the target has none), so each lane is bit for bit the scalar result.
#define VELTRA_AVX2 __attribute__((target("avx2")))

VELTRA_AVX2 void sincos_quadrant_quad(__m256d x, __m256d* s, __m256d* c) {
  const __m256d x2 = _mm256_mul_pd(x, x);
  __m256d t = _mm256_set1_pd(kSinTerms[0]);
  for (size_t k = 1; k < std::size(kSinTerms); ++k)
    t = _mm256_add_pd(_mm256_set1_pd(kSinTerms[k]), _mm256_mul_pd(x2, t));
  *s = _mm256_mul_pd(x, t);
  t = _mm256_set1_pd(kCosTerms[0]);
  for (size_t k = 1; k < std::size(kCosTerms); ++k)
    t = _mm256_add_pd(_mm256_set1_pd(kCosTerms[k]), _mm256_mul_pd(x2, t));
  *c = t;
}

VELTRA_AVX2 void hammer_quad(const Projection& p, __m256d l, __m256d lat, __m256d* xp,
                             __m256d* yp) {
  const __m256d half_pi = _mm256_set1_pd(kPi / 2), one = _mm256_set1_pd(1.0);
  const __m256d phi = _mm256_mul_pd(_mm256_set1_pd(kRad), lat);
  __m256d sin_phi, cos_phi, sin_half, cos_half;
  sincos_quadrant_quad(
      _mm256_min_pd(_mm256_max_pd(phi, _mm256_sub_pd(_mm256_setzero_pd(), half_pi)), half_pi),
      &sin_phi, &cos_phi);
  sincos_quadrant_quad(_mm256_div_pd(_mm256_mul_pd(_mm256_set1_pd(kRad), l), _mm256_set1_pd(2.0)),
                       &sin_half, &cos_half);
  const __m256d east = _mm256_mul_pd(cos_phi, sin_half);
  const __m256d c =
      _mm256_min_pd(_mm256_max_pd(_mm256_mul_pd(cos_phi, cos_half), _mm256_set1_pd(-1.0)), one);
  const __m256d k =
      _mm256_div_pd(_mm256_set1_pd(std::numbers::sqrt2), _mm256_sqrt_pd(_mm256_add_pd(one, c)));
  const __m256d u = _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(2.0), k), east);
  const __m256d v = _mm256_mul_pd(k, sin_phi);
  const __m256d s = _mm256_set1_pd(p.s);
  *xp = _mm256_add_pd(_mm256_mul_pd(s, u), _mm256_set1_pd(p.X0));
  *yp = _mm256_sub_pd(_mm256_set1_pd(p.Y0), _mm256_mul_pd(s, v));
}

VELTRA_AVX2 inline __m256d load_quad(const float* v) { return _mm256_cvtps_pd(_mm_loadu_ps(v)); }
VELTRA_AVX2 inline __m256d load_quad(const double* v) { return _mm256_loadu_pd(v); }

// As project_hammer_pairs, four points at a time, up to the first four
// that need wrapping, are not finite or leave the plot bound.
template <typename T>
VELTRA_AVX2 int project_hammer_quads(const Projection& p, const T* x, const T* y, float* px,
                                     float* py, int n) {
  const __m256d lc = _mm256_set1_pd(p.lc), limit = _mm256_set1_pd(180.0);
  const __m256d lat_limit = _mm256_set1_pd(1e300);
  const __m256d sign = _mm256_set1_pd(-0.0);
  const __m128 bound = _mm_set1_ps(kPlotBound), sign_f = _mm_set1_ps(-0.0f);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256d l = _mm256_sub_pd(load_quad(x + i), lc), lat = load_quad(y + i);
    // Ordered comparisons: false for NaN.
    const __m256d inside =
        _mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, l), limit, _CMP_LE_OQ),
                      _mm256_cmp_pd(_mm256_andnot_pd(sign, lat), lat_limit, _CMP_LE_OQ));
    if (_mm256_movemask_pd(inside) != 15) break;
    __m256d xd, yd;
    hammer_quad(p, l, lat, &xd, &yd);
    const __m128 xf = _mm256_cvtpd_ps(xd), yf = _mm256_cvtpd_ps(yd);
    const __m128 kept = _mm_and_ps(_mm_cmple_ps(_mm_andnot_ps(sign_f, xf), bound),
                                   _mm_cmple_ps(_mm_andnot_ps(sign_f, yf), bound));
    if (_mm_movemask_ps(kept) != 15) break;
    _mm_storeu_ps(px + i, xf);
    _mm_storeu_ps(py + i, yf);
  }
  return i;
}

// Runs shorter than this go the pair way: measured on a Zen 3 guest, a
// call of the four-point path for a few points costs more than it saves
// (a world of many small islands drew a fifth slower).
constexpr int kQuadRunMin = 16;

#undef VELTRA_AVX2
#endif

// Plot points of n geographic points, each as geo_to_plot and
// bounded_plot_value give it.
template <typename T>
void plot_points_of(const T* x, const T* y, float* px, float* py, int n) {
  int i = 0;
#if defined(__SSE2__)
  // The pairs stop at the first one the fast way cannot take.
  if (map_state().p.code == kHammer)
    while (i + 2 <= n) {
#if defined(VELTRA_HAMMER_QUADS)
      if (n - i >= kQuadRunMin && cpu_has_avx2()) i += project_hammer_quads(map_state().p, x + i, y + i, px + i, py + i, n - i);
#endif
      i += project_hammer_pairs(map_state().p, x + i, y + i, px + i, py + i, n - i);
      if (i + 2 > n) break;
      for (const int end = i + 2; i < end; ++i) {
        double xp, yp;
        geo_to_plot(x[i], y[i], &xp, &yp);
        px[i] = bounded_plot_value(float(xp));
        py[i] = bounded_plot_value(float(yp));
      }
    }
#endif
  for (; i < n; ++i) {
    double xp, yp;
    geo_to_plot(x[i], y[i], &xp, &yp);
    px[i] = bounded_plot_value(float(xp));
    py[i] = bounded_plot_value(float(yp));
  }
}

// The map axis system's transform: the projection of the current map
// axis system (map_state().p), read from the context at each call.
class MapTransform final : public AxisTransform {
 public:
  void to_plot(const float* x, const float* y, float* px, float* py, int n) const override {
    plot_points_of(x, y, px, py, n);
  }
  void fill(const float* x, const float* y, int n) const override { fill_map_polygon(x, y, n); }
  bool circle_window(float* x, float* y, float* r) const override {
    const Projection& p = map_state().p;
    if (!p.hemisphere) return false;
    *x = p.circle_x, *y = p.circle_y, *r = p.circle_r;
    return true;
  }
};

const MapTransform kMapTransform;

// The radius, in plane units, of a latitude on the central meridian.
double central_radius(const Projection& p, float lat) {
  if (conic_family(p.code)) {
    if (p.code == kPolyconic) return kRad * lat;
    double theta, rho;
    conic_polar(p, 0, lat, &theta, &rho);
    return rho;
  }
  if (azimuthal_family(p.code)) {
    double A, delta;
    azimuth_distance(p.lc, lat, &A, &delta);
    return radial_function(p.code, delta);
  }
  double u, v;
  plane_point(p, p.lc, lat, &u, &v);
  return v;
}

void set_azimuthal_centre(Projection& p, double lon, double lat) {
  p.lon0 = lon, p.lat0 = lat;
  p.sin_lat0 = std::sin(kRad * lat), p.cos_lat0 = std::cos(kRad * lat);
}

}  // namespace

double radial_function(int code, double delta) {
  switch (code) {
    case kGnomonic: return std::tan(std::min(delta, kGnomonicLimit));
    case kOrthographic: return delta <= kPi / 2 ? std::sin(delta) : 2 - std::sin(delta);
    case kStereographic: return 2 * std::tan(std::min(delta, 179.9 * kRad) / 2);
    case kAzimuthalEquidistant: return delta;
    default: return 2 * std::sin(delta / 2);
  }
}

void azimuth_distance(double lon, double lat, double* A, double* delta) {
  const Projection& p = map_state().p;
  const double phi = kRad * lat, dl = kRad * (lon - p.lon0);
  const double sin_phi = std::sin(phi), cos_phi = std::cos(phi);
  const double c = clamp1(p.sin_lat0 * sin_phi + p.cos_lat0 * cos_phi * std::cos(dl));
  *delta = std::acos(c);
  // The azimuth from north, positive to the east.
  const double east = std::sin(dl) * cos_phi;
  const double north = p.cos_lat0 * sin_phi - p.sin_lat0 * cos_phi * std::cos(dl);
  if (*delta < 1e-12 || (std::fabs(east) < 1e-15 && std::fabs(north) < 1e-15)) {
    *A = kRad * (lon - 90);  // the centre, or its antipode
    return;
  }
  *A = kPi / 2 - std::atan2(east, north);
}

void azimuthal_plot(double A, double delta, double* xp, double* yp) {
  const Projection& p = map_state().p;
  const double r = p.s * radial_function(p.code, delta);
  *xp = p.X0 + std::cos(A) * r;
  *yp = p.Y0 - std::sin(A) * r;
}

void geo_to_plot(double lon, double lat, double* xp, double* yp) {
  const Projection& p = map_state().p;
  double u, v;
  if (p.code == kCylindricalNone) {
    float x = float(lon), y = float(lat);
    user_to_plot_points(&x, &y, 1);
    *xp = x, *yp = y;
    return;
  }
  if (azimuthal_family(p.code)) {
    double A, delta;
    azimuth_distance(lon, lat, &A, &delta);
    azimuthal_plot(A, delta, xp, yp);
    return;
  }
  if (conic_family(p.code))
    conic_point(p, lon, lat, &u, &v);
  else
    plane_point(p, lon, lat, &u, &v);
  *xp = p.s * u + p.X0;
  *yp = p.Y0 - p.s * v;
}

void geo_to_plot_points(const double* lon, const double* lat, float* px, float* py, int n) {
  plot_points_of(lon, lat, px, py, n);
}

void offset_to_plot(double l, double lat, double* xp, double* yp) {
  const Projection& p = map_state().p;
  double u, v;
  if (conic_family(p.code)) {
    if (p.code == kPolyconic) {
      polyconic_point(l, lat, &u, &v);
      v -= p.rho_m;
    } else {
      double theta, rho;
      conic_polar(p, l, lat, &theta, &rho);
      u = std::sin(theta) * rho;
      v = p.rho_m - std::cos(theta) * rho;
      if (p.southern) v = -v;
    }
  } else {
    world_point(p.code, l, lat, &u, &v);
  }
  *xp = p.s * u + p.X0;
  *yp = p.Y0 - p.s * v;
}

bool map_has_seam() { return map_state().p.seam; }

int parallel_beside_box(double lat, double xmin, double ymin, double xmax, double ymax) {
  const Projection& p = map_state().p;
  if (!(p.s > 0)) return 0;
  if (world_family(p.code)) {
    // On every world map v rises with the latitude, and along a parallel
    // |v| changes monotonically with |l| (or not at all): the parallel's
    // points, and the segments between them, lie between its plot y on
    // the central meridian and that on the back meridian.
    double x1, y1, x2, y2;
    offset_to_plot(0, lat, &x1, &y1);
    offset_to_plot(180, lat, &x2, &y2);
    if (std::min(y1, y2) > ymax) return -1;
    if (std::max(y1, y2) < ymin) return 1;
    return 0;
  }
  if (!conic_family(p.code) || p.code == kPolyconic) return 0;
  // A parallel of a conic map is an arc about the apex whose radius rises
  // with the colatitude (for the constants these maps have); the grid
  // draws it in steps of |theta| / 180 radians, whose chords come at most
  // a factor cos(step / 2) nearer the apex.
  if ((p.code == kConformalConic && !(p.n > 0)) || (p.code == kAlbers && !(p.k3 > 0))) return 0;
  double theta, rho;
  conic_polar(p, 180, lat, &theta, &rho);
  const double step = std::fabs(theta) / 180;
  if (!(rho >= 0) || !(step < kPi / 4)) return 0;
  const double r = p.s * rho;
  const double ax = p.X0, ay = p.Y0 - p.s * (p.southern ? -p.rho_m : p.rho_m);
  const double dx = std::max({xmin - ax, 0.0, ax - xmax}), dy = std::max({ymin - ay, 0.0, ay - ymax});
  const double nearest = std::hypot(dx, dy);
  const double farthest = std::hypot(std::max(ax - xmin, xmax - ax), std::max(ay - ymin, ymax - ay));
  // Outwards, towards greater colatitudes, lie the lower latitudes of a
  // northern map and the higher ones of a southern map.
  const int outwards = p.southern ? 1 : -1;
  if (r > farthest) return outwards;
  if (r * std::cos(step / 2) < nearest) return -outwards;
  return 0;
}

void setup_projection(float xa, float xe, float ya, float ye) {
  MapState& m = map_state();
  Projection& p = m.p;
  p = Projection{};
  p.code = m.code;
  AxisState& ax = axes_state();
  m.hidden_axes = world_family(p.code) || (azimuthal_family(p.code) && ye - ya > 90);
  if (p.code == kCylindricalNone) return;
  const double lx = ax.nx, ly = ax.ny, x0 = ax.x0, y0 = ax.y0;
  p.lc = (double(xa) + xe) / 2;
  p.seam = (world_family(p.code) || conic_family(p.code)) && std::fabs(std::remainder(p.lc, 360.0)) > 1e-9;
  p.X0 = x0 + lx / 2;
  if (p.code >= 10) p.Y0 = y0 - ly / 2;
  p.horizon = p.code == kGnomonic ? kGnomonicLimit : kPi / 2;
  if (azimuthal_family(p.code)) {
    if (ye - ya > 90) {
      set_azimuthal_centre(p, m.pole_lon, m.pole_lat);
      p.hemisphere = true;
      const double b = std::min(lx, ly);
      p.s = (b - 1) / (2 * radial_function(p.code, p.horizon));
      p.circle_x = float(p.X0) + float(pen_state().origin_x);
      p.circle_y = float(p.Y0) + float(pen_state().origin_y);
      p.circle_r = float(b / 2 + std::abs(ax.frame));
      ax.transform = &kMapTransform;
      return;
    }
    set_azimuthal_centre(p, p.lc, (double(ya) + ye) / 2);
  }
  if (p.code == kObliqueMercator) p.oblique_lat = kRad * (double(ya) + ye) / 2;
  if (conic_family(p.code)) set_conic_constants(p, ya, ye);
  const double va = central_radius(p, ya), ve = central_radius(p, ye);
  if (p.code < 10 || world_family(p.code))
    p.s = (ly - 1) / (ve - va);
  else if (conic_family(p.code))
    p.s = (ly - 1) / std::fabs(ve - va);
  else
    p.s = (ly - 1) / (std::fabs(ve) + std::fabs(va));
  if (!std::isfinite(p.s) || p.s == 0) p.s = 1;
  if (conic_family(p.code)) p.rho_m = (ve + va) / 2;
  if (p.code < 10) p.Y0 = y0 + p.s * va;
  // A latitude range that is not symmetric about the equator stays
  // centred in the axis system.
  if (world_family(p.code)) p.Y0 += p.s * (va + ve) / 2;
  ax.transform = &kMapTransform;
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void projct(const char* cproj) {
  if (check_level(1, 1, "projct")) return;
  static const int kCodes[] = {0,  1,  2,  3,  4,  5,  6,  10, 11, 12, 13,
                               14, 15, 20, 21, 22, 23, 30, 31, 32, 33, 34};
  const int index = keyword_index(
      "CYLI+MERC+EXAC+CORR+UTM +OBLI+EQUA+MOLL+AITO+HAMM+WINK+"
      "SANS+ELLI+CONF+ALBE+POLY+CONI+GNOM+ORTH+STER+AZIM+LAMB",
      22, cproj ? cproj : "");
  if (index) map_state().code = kCodes[index - 1];
}

void user_to_plot(float xlon, float ylat, float* xp, float* yp) {
  float x = xlon, y = ylat;
  if (const AxisTransform* t = axes_state().transform)
    t->to_plot(&xlon, &ylat, &x, &y, 1);
  else
    user_to_plot_points(&x, &y, 1);
  if (xp) *xp = x;
  if (yp) *yp = y;
}

}  // extern "C"
