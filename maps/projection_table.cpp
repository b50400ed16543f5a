// The projection table: one row per projct keyword with its code, family,
// transform and set-up, and the transforms themselves. The families'
// shared steps (central longitude, scale, plane origin, horizon, the
// azimuth and distance of azimuthal maps) are in maps/projection.cpp.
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
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>

#include "maps/projection.h"
#include "maps/projection_math.h"

namespace veltra {

namespace {

using namespace projection_math;

constexpr double kWgs84E = 0.0818191908426215;
constexpr double kWinkelCos = 0.7660444431189780;  // cos 40 degrees
constexpr double kGnomonicLimit = 85 * kRad;

double mercator_v(double phi_deg) {
  phi_deg = std::clamp(phi_deg, -89.99, 89.99);
  return std::log(std::tan((phi_deg / 2 + 45) * kRad));
}

// ---- Cylindrical ----------------------------------------------------

void mercator(const Projection&, double l, double lat, double* u, double* v) {
  *u = kRad * l;
  *v = mercator_v(lat);
}

void exact_mercator(const Projection&, double l, double lat, double* u, double* v) {
  *u = kRad * l;
  const double e_sin = kWgs84E * std::sin(kRad * std::clamp(lat, -89.99, 89.99));
  *v = mercator_v(lat) - kWgs84E * std::atanh(e_sin);
}

void miller(const Projection&, double l, double lat, double* u, double* v) {
  const double phi = kRad * lat;
  *u = kRad * l;
  *v = 1.25 * std::log(std::tan(kPi / 4 + 0.4 * phi));
}

void transverse_mercator(const Projection&, double l, double lat, double* u, double* v) {
  const double phi = kRad * lat;
  const double b = std::clamp(std::cos(phi) * std::sin(kRad * l), -0.9999999, 0.9999999);
  *u = std::atanh(b);
  *v = std::atan2(std::sin(phi), std::cos(phi) * std::cos(kRad * l));
}

void oblique_mercator(const Projection& p, double l, double lat, double* u, double* v) {
  const double phi = kRad * lat;
  const double x = std::cos(phi) * std::cos(kRad * l), y = std::cos(phi) * std::sin(kRad * l);
  const double z = std::sin(phi), c = std::cos(p.oblique_lat), s = std::sin(p.oblique_lat);
  *u = std::atan2(y, x * c + z * s);
  *v = mercator_v(std::asin(clamp1(z * c - x * s)) / kRad);
}

// The oblique Mercator's equator runs east through the map's centre.
void set_oblique_centre(Projection& p, float ya, float ye) {
  p.oblique_lat = kRad * (double(ya) + ye) / 2;
}

void equal_area_cylindrical(const Projection&, double l, double lat, double* u, double* v) {
  const double phi = kRad * lat;
  *u = kRad * l;
  *v = std::sin(phi);
}

// ---- World ----------------------------------------------------------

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

void mollweide(const Projection&, double l, double lat, double* u, double* v) {
  const double t = mollweide_theta(kRad * lat);
  *u = 2 * std::numbers::sqrt2 / kPi * kRad * l * std::cos(t);
  *v = std::numbers::sqrt2 * std::sin(t);
}

// The angles alpha (distance from the centre of the doubled hemisphere)
// and beta (its azimuth) of Aitoff, Hammer and Winkel in closed form:
// sin(alpha) sin(beta) = cos phi sin(l/2) = east, sin(alpha) cos(beta) =
// sin phi, cos(alpha) = c.
struct DoubledHemisphere {
  double east, c, sin_phi;
};

DoubledHemisphere doubled_hemisphere(double l, double lat) {
  const double phi = kRad * lat;
  double cos_phi, sin_phi, cos_half, sin_half;
  sincos_quadrant(std::clamp(phi, -kPi / 2, kPi / 2), &sin_phi, &cos_phi);
  sincos_quadrant(kRad * l / 2, &sin_half, &cos_half);
  return {cos_phi * sin_half, std::clamp(cos_phi * cos_half, -1.0, 1.0), sin_phi};
}

void hammer(const Projection&, double l, double lat, double* u, double* v) {
  const DoubledHemisphere h = doubled_hemisphere(l, lat);
  // 2 sin(alpha/2) / sin(alpha) = 1 / cos(alpha/2) = sqrt(2 / (1 + c)).
  const double k = std::numbers::sqrt2 / std::sqrt(1 + h.c);
  *u = 2 * k * h.east, *v = k * h.sin_phi;
}

void aitoff(const Projection&, double l, double lat, double* u, double* v) {
  const DoubledHemisphere h = doubled_hemisphere(l, lat);
  const double alpha = std::acos(h.c), sin_alpha = std::sqrt(std::max(0.0, 1 - h.c * h.c));
  const double k = sin_alpha > 1e-12 ? alpha / sin_alpha : 1.0;
  *u = 2 * k * h.east, *v = k * h.sin_phi;
}

// The mean of Aitoff and the equirectangular map of standard parallel 40.
void winkel(const Projection& p, double l, double lat, double* u, double* v) {
  aitoff(p, l, lat, u, v);
  const double phi = kRad * lat;
  *u = (kWinkelCos * kRad * l + *u) / 2, *v = (phi + *v) / 2;
}

void sinusoidal(const Projection&, double l, double lat, double* u, double* v) {
  const double phi = kRad * lat;
  *u = std::cos(phi) * kRad * l, *v = phi;
}

void elliptical(const Projection&, double l, double lat, double* u, double* v) {
  const double phi = kRad * lat;
  const double q = std::clamp(phi / (kPi / 2), -1.0, 1.0);
  *u = kRad * l * std::sqrt(1 - q * q), *v = phi;
}

// ---- Conic ----------------------------------------------------------

// Colatitude in radians from the map's pole.
double colatitude(const Projection& p, double lat) {
  return kRad * (p.southern ? 90 + lat : 90 - lat);
}

// Standard parallels at a quarter and three quarters of the latitude
// range, and the constants of the conics from them.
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

void conformal_conic(const Projection& p, double d, double lat, double* theta, double* rho) {
  const double chi = std::min(colatitude(p, lat), 179.99 * kRad);
  *theta = p.n * (kRad * d), *rho = std::pow(std::tan(chi / 2), p.n) * p.k5;
}

void set_conformal_conic(Projection& p, float ya, float ye) {
  set_conic_constants(p, ya, ye);
  p.radius_rises = p.n > 0;
}

void albers(const Projection& p, double d, double lat, double* theta, double* rho) {
  const double h = std::sin(colatitude(p, lat) / 2);
  *theta = p.k3 * (kRad * d), *rho = std::sqrt(std::max(0.0, 4 * h * h / p.k3 + p.k4));
}

void set_albers(Projection& p, float ya, float ye) {
  set_conic_constants(p, ya, ye);
  p.radius_rises = p.k3 > 0;
}

void equidistant_conic(const Projection& p, double d, double lat, double* theta, double* rho) {
  *theta = p.k1 * (kRad * d), *rho = colatitude(p, lat) + p.k2 - p.a;
}

// Each parallel a circle of radius cot phi touching the central meridian
// at its true distance from the equator.
void polyconic(const Projection& p, double l, double lat, double* u, double* v) {
  const double phi = kRad * std::clamp(lat, -90.0, 90.0), lam = kRad * l;
  if (std::fabs(phi) < 1e-10) {
    *u = lam, *v = 0;
  } else {
    const double e = lam * std::sin(phi), cot = 1 / std::tan(phi);
    *u = cot * std::sin(e);
    *v = phi + cot * (1 - std::cos(e));
  }
  *v -= p.rho_m;
}

// ---- Azimuthal ------------------------------------------------------

double gnomonic(double delta) { return std::tan(std::min(delta, kGnomonicLimit)); }
void set_gnomonic_horizon(Projection& p, float, float) { p.horizon = kGnomonicLimit; }
double orthographic(double delta) { return delta <= kPi / 2 ? std::sin(delta) : 2 - std::sin(delta); }
double stereographic(double delta) { return 2 * std::tan(std::min(delta, 179.9 * kRad) / 2); }
double azimuthal_equidistant(double delta) { return delta; }
double lambert_azimuthal(double delta) { return 2 * std::sin(delta / 2); }

// ---- The table ------------------------------------------------------

using F = ProjectionFamily;
constexpr ProjectionTransform plane(decltype(ProjectionTransform::plane) f) { return {f, nullptr, nullptr}; }
constexpr ProjectionTransform polar(decltype(ProjectionTransform::polar) f) { return {nullptr, f, nullptr}; }
constexpr ProjectionTransform radial(decltype(ProjectionTransform::radial) f) { return {nullptr, nullptr, f}; }

#if defined(__SSE2__)
constexpr const PointRuns* kHammerRuns = &hammer_point_runs;
#else
constexpr const PointRuns* kHammerRuns = nullptr;
#endif

// In the order of projct's keyword list.
constexpr ProjectionRow kProjections[] = {
    {"CYLI", kCylindricalNone, F::Linear, {}, nullptr, 180.1},
    {"MERC", kMercator, F::Cylindrical, plane(mercator), nullptr, 85.1},
    {"EXAC", kExactMercator, F::Cylindrical, plane(exact_mercator)},
    {"CORR", kMiller, F::Cylindrical, plane(miller)},
    {"UTM ", kTransverseMercator, F::ObliqueCylindrical, plane(transverse_mercator)},
    {"OBLI", kObliqueMercator, F::ObliqueCylindrical, plane(oblique_mercator), set_oblique_centre},
    {"EQUA", kEqualAreaCylindrical, F::Cylindrical, plane(equal_area_cylindrical)},
    {"MOLL", kMollweide, F::World, plane(mollweide)},
    {"AITO", kAitoff, F::World, plane(aitoff)},
    {"HAMM", kHammer, F::World, plane(hammer), nullptr, 90.1, kHammerRuns},
    {"WINK", kWinkel, F::World, plane(winkel)},
    {"SANS", kSinusoidal, F::World, plane(sinusoidal)},
    {"ELLI", kElliptical, F::World, plane(elliptical)},
    {"CONF", kConformalConic, F::Conic, polar(conformal_conic), set_conformal_conic},
    {"ALBE", kAlbers, F::Conic, polar(albers), set_albers},
    {"POLY", kPolyconic, F::Conic, plane(polyconic), set_conic_constants},
    {"CONI", kEquidistantConic, F::Conic, polar(equidistant_conic), set_conic_constants},
    {"GNOM", kGnomonic, F::Azimuthal, radial(gnomonic), set_gnomonic_horizon},
    {"ORTH", kOrthographic, F::Azimuthal, radial(orthographic)},
    {"STER", kStereographic, F::Azimuthal, radial(stereographic)},
    {"AZIM", kAzimuthalEquidistant, F::Azimuthal, radial(azimuthal_equidistant)},
    {"LAMB", kLambertAzimuthal, F::Azimuthal, radial(lambert_azimuthal)},
};

}  // namespace

const ProjectionRow& projection_row(int code) {
  for (const ProjectionRow& row : kProjections)
    if (row.code == code) return row;
  return kProjections[0];
}

const ProjectionRow* linear_projection_row() { return &kProjections[0]; }

const ProjectionRow& projection_row_at(int index) { return kProjections[index - 1]; }

int projection_keywords(char* list, int size) {
  int n = 0;
  for (const ProjectionRow& row : kProjections) {
    if (5 * n + 5 > size) break;
    std::memcpy(list + 5 * n, row.keyword, 4);
    list[5 * n + 4] = '+';
    ++n;
  }
  if (n > 0) list[5 * n - 1] = '\0';
  return n;
}

}  // namespace veltra
