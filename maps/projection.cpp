// Map projections: projct, the families' steps of setting up the current
// map axis system's projection and of the forward transforms, the fast
// array path of Hammer maps, and user_to_plot. The rows and their
// formulas are in maps/projection_table.cpp.
#include "maps/projection.h"
#include "maps/projection_math.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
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

using namespace projection_math;

// Longitude difference brought into -180 ... 180.
double wrapped(double d) {
  if (d > 180) d -= 360 * std::ceil((d - 180) / 360);
  if (d < -180) d += 360 * std::ceil((-180 - d) / 360);
  return d;
}

// Plane point of a world or conic map at offset l from the central
// meridian (wrapped by the caller where needed).
void offset_plane_point(const Projection& p, double l, double lat, double* u, double* v) {
  const ProjectionTransform& t = p.row->transform;
  if (p.family() == ProjectionFamily::World) return t.plane(p, wrapped(l), lat, u, v);
  if (!t.polar) return t.plane(p, l, lat, u, v);
  double theta, rho;
  t.polar(p, l, lat, &theta, &rho);
  *u = std::sin(theta) * rho;
  *v = p.rho_m - std::cos(theta) * rho;
  if (p.southern) *v = -*v;
}

// u, v of the cylindrical, world and conic families.
void plane_point(const Projection& p, double lon, double lat, double* u, double* v) {
  switch (p.family()) {
    case ProjectionFamily::Conic: return offset_plane_point(p, wrapped(lon - p.lc), lat, u, v);
    case ProjectionFamily::World: return offset_plane_point(p, lon - p.lc, lat, u, v);
    default: return p.row->transform.plane(p, lon - p.lc, lat, u, v);
  }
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

#if defined(__SSE2__)
// The Hammer points the fast way takes: four at a time where the
// processor can, then pairs, up to the first pair it cannot take.
template <typename T>
int project_hammer_run(const Projection& p, const T* x, const T* y, float* px, float* py, int n) {
  int i = 0;
#if defined(VELTRA_HAMMER_QUADS)
  if (n >= kQuadRunMin && cpu_has_avx2()) i += project_hammer_quads(p, x, y, px, py, n);
#endif
  return i + project_hammer_pairs(p, x + i, y + i, px + i, py + i, n - i);
}
#endif

int row_run(const PointRuns& runs, const float* x, const float* y, float* px, float* py, int n) {
  return runs.floats(map_state().p, x, y, px, py, n);
}
int row_run(const PointRuns& runs, const double* x, const double* y, float* px, float* py, int n) {
  return runs.doubles(map_state().p, x, y, px, py, n);
}

// Plot points of n geographic points, each as geo_to_plot and
// bounded_plot_value give it.
template <typename T>
void plot_points_of(const T* x, const T* y, float* px, float* py, int n) {
  int i = 0;
  // The row's fast runs stop at the first pair they cannot take.
  if (const PointRuns* runs = map_state().p.row->runs)
    while (i + 2 <= n) {
      i += row_run(*runs, x + i, y + i, px + i, py + i, n - i);
      if (i + 2 > n) break;
      for (const int end = i + 2; i < end; ++i) {
        double xp, yp;
        geo_to_plot(x[i], y[i], &xp, &yp);
        px[i] = bounded_plot_value(float(xp));
        py[i] = bounded_plot_value(float(yp));
      }
    }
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
  const ProjectionTransform& t = p.row->transform;
  switch (p.family()) {
    case ProjectionFamily::Conic: {
      // A conic of plane points (the polyconic) keeps its central
      // meridian at true length.
      if (!t.polar) return kRad * lat;
      double theta, rho;
      t.polar(p, 0, lat, &theta, &rho);
      return rho;
    }
    case ProjectionFamily::Azimuthal: {
      double A, delta;
      azimuth_distance(p.lc, lat, &A, &delta);
      return t.radial(delta);
    }
    default: {
      double u, v;
      plane_point(p, p.lc, lat, &u, &v);
      return v;
    }
  }
}

void set_azimuthal_centre(Projection& p, double lon, double lat) {
  p.lon0 = lon, p.lat0 = lat;
  p.sin_lat0 = std::sin(kRad * lat), p.cos_lat0 = std::cos(kRad * lat);
}

// The scale (plot units per plane unit) from the central radii of the
// lowest and highest latitude.
double family_scale(ProjectionFamily f, double ly, double va, double ve) {
  if (f == ProjectionFamily::Conic) return (ly - 1) / std::fabs(ve - va);
  if (f == ProjectionFamily::Azimuthal) return (ly - 1) / (std::fabs(ve) + std::fabs(va));
  return (ly - 1) / (ve - va);
}

}  // namespace

#if defined(__SSE2__)
const PointRuns hammer_point_runs = {project_hammer_run<float>, project_hammer_run<double>};
#endif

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
  const double r = p.s * p.row->transform.radial(delta);
  *xp = p.X0 + std::cos(A) * r;
  *yp = p.Y0 - std::sin(A) * r;
}

void geo_to_plot(double lon, double lat, double* xp, double* yp) {
  const Projection& p = map_state().p;
  if (p.family() == ProjectionFamily::Linear) {
    float x = float(lon), y = float(lat);
    user_to_plot_points(&x, &y, 1);
    *xp = x, *yp = y;
    return;
  }
  if (p.family() == ProjectionFamily::Azimuthal) {
    double A, delta;
    azimuth_distance(lon, lat, &A, &delta);
    azimuthal_plot(A, delta, xp, yp);
    return;
  }
  double u, v;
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
  offset_plane_point(p, l, lat, &u, &v);
  *xp = p.s * u + p.X0;
  *yp = p.Y0 - p.s * v;
}

bool map_has_seam() { return map_state().p.seam; }

void world_range_extent(double xa, double xe, double ya, double ye, double* xmin, double* ymin,
                        double* xmax, double* ymax) {
  const Projection& p = map_state().p;
  *xmin = *ymin = std::numeric_limits<double>::infinity();
  *xmax = *ymax = -std::numeric_limits<double>::infinity();
  const auto take = [&](double lon, double lat) {
    double xp, yp;
    offset_to_plot(std::clamp(lon - p.lc, -180.0, 180.0), lat, &xp, &yp);
    *xmin = std::min(*xmin, xp), *xmax = std::max(*xmax, xp);
    *ymin = std::min(*ymin, yp), *ymax = std::max(*ymax, yp);
  };
  // The projection is open inside the outline, so its extremes lie on the
  // outline: the first and last meridian and parallel of the ranges.
  constexpr int kSteps = 3600;
  for (int k = 0; k <= kSteps; ++k) {
    const double t = double(k) / kSteps;
    const double lon = xa + t * (xe - xa), lat = ya + t * (ye - ya);
    take(xa, lat), take(xe, lat), take(lon, ya), take(lon, ye);
  }
}

int parallel_beside_box(double lat, double xmin, double ymin, double xmax, double ymax) {
  const Projection& p = map_state().p;
  if (!(p.s > 0)) return 0;
  if (p.family() == ProjectionFamily::World) {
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
  const auto polar = p.row->transform.polar;
  if (p.family() != ProjectionFamily::Conic || !polar) return 0;
  // A parallel of a conic map is an arc about the apex whose radius rises
  // with the colatitude (where the row's constants allow it); the grid
  // draws it in steps of |theta| / 180 radians, whose chords come at most
  // a factor cos(step / 2) nearer the apex.
  if (!p.radius_rises) return 0;
  double theta, rho;
  polar(p, 180, lat, &theta, &rho);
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

// The hemisphere circle of an azimuthal map whose latitude range exceeds
// 90 degrees: centred on the map pole, the horizon at the circle.
void setup_hemisphere(Projection& p, double lx, double ly) {
  const MapState& m = map_state();
  AxisState& ax = axes_state();
  set_azimuthal_centre(p, m.pole_lon, m.pole_lat);
  p.hemisphere = true;
  const double b = std::min(lx, ly);
  p.s = (b - 1) / (2 * p.row->transform.radial(p.horizon));
  p.circle_x = float(p.X0) + float(pen_state().origin_x);
  p.circle_y = float(p.Y0) + float(pen_state().origin_y);
  p.circle_r = float(b / 2 + std::abs(ax.frame));
}

void setup_projection(float xa, float xe, float ya, float ye) {
  MapState& m = map_state();
  Projection& p = m.p;
  p = Projection{};
  p.code = m.code;
  p.row = &projection_row(m.code);
  const ProjectionFamily f = p.family();
  AxisState& ax = axes_state();
  m.hidden_axes = f == ProjectionFamily::World || (f == ProjectionFamily::Azimuthal && ye - ya > 90);
  if (f == ProjectionFamily::Linear) return;
  const double lx = ax.nx, ly = ax.ny, x0 = ax.x0, y0 = ax.y0;
  p.lc = (double(xa) + xe) / 2;
  p.seam = seam_family(f) && std::fabs(std::remainder(p.lc, 360.0)) > 1e-9;
  p.X0 = x0 + lx / 2;
  if (!cylindrical_family(f)) p.Y0 = y0 - ly / 2;
  p.horizon = kPi / 2;
  if (p.row->setup) p.row->setup(p, ya, ye);
  if (f == ProjectionFamily::Azimuthal) {
    if (ye - ya > 90) {
      setup_hemisphere(p, lx, ly);
      ax.transform = &kMapTransform;
      return;
    }
    set_azimuthal_centre(p, p.lc, (double(ya) + ye) / 2);
  }
  const double va = central_radius(p, ya), ve = central_radius(p, ye);
  p.s = family_scale(f, ly, va, ve);
  if (!std::isfinite(p.s) || p.s == 0) p.s = 1;
  if (f == ProjectionFamily::Conic) p.rho_m = (ve + va) / 2;
  if (cylindrical_family(f)) p.Y0 = y0 + p.s * va;
  // A latitude range that is not symmetric about the equator stays
  // centred in the axis system.
  if (f == ProjectionFamily::World) p.Y0 += p.s * (va + ve) / 2;
  ax.transform = &kMapTransform;
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void projct(const char* cproj) {
  if (check_level(1, 1, "projct")) return;
  char keywords[256];
  const int count = projection_keywords(keywords, int(sizeof keywords));
  const int index = keyword_index(keywords, count, cproj ? cproj : "");
  if (index) map_state().code = projection_row_at(index).code;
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
