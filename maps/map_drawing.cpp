// Coastlines and filled maps: world, shdmap and shdeur draw the polygons
// of the map data files through the current projection. Cylindrical maps
// wider or taller than the world repeat it; outlines are cut and fills
// split at the back meridian of world and conic maps; fills are clipped
// to the axis window (or the circle of a hemisphere map) before they
// reach the device, so that the devices fill them themselves.
#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "charts/axes.h"
#include "kernel/context.h"
#include "charts/chart_state.h"
#include "charts/curve_state.h"
#include "draw/device.h"
#include "draw/fill.h"
#include "draw/pen.h"
#include "kernel/kernel.h"
#include "maps/map_data.h"
#include "maps/projection.h"
#include "veltra.h"

namespace veltra {

namespace {

constexpr int kAntarcticaOpenAbove = 500;  // points of the Antarctica ring drawn open
constexpr int kCircleSides = 256;          // the circle window as a polygon for fills
constexpr double kGshhsBreak = 15;         // degrees of longitude that start a new line

enum LatitudeMapping { kSameLatitude, kBelowSouthPole, kAboveNorthPole };

double mapped_latitude(int mapping, double lat) {
  if (mapping == kBelowSouthPole) return -lat - 180;
  if (mapping == kAboveNorthPole) return 180 - lat;
  return lat;
}

// The copies of the world a map shows: longitude shifts and latitude
// mappings, for cylindrical maps beyond -180 ... 180 or -90 ... 90.
struct WorldCopies {
  double shifts[3];
  int n_shifts = 0;
  int mappings[3];
  int n_mappings = 0;
};

WorldCopies world_copies() {
  WorldCopies w;
  const AxisScaling &sx = axes_state().sx, &sy = axes_state().sy;
  if (globe_family(map_state().p.family())) {
    w.shifts[w.n_shifts++] = 0;
    w.mappings[w.n_mappings++] = kSameLatitude;
    return w;
  }
  if (sx.start < -180.1f) w.shifts[w.n_shifts++] = -360;
  if (sx.start < 179.9f && sx.end > -179.9f) w.shifts[w.n_shifts++] = 0;
  if (sx.end > 180.1f) w.shifts[w.n_shifts++] = 360;
  if (sy.start < -90.1f) w.mappings[w.n_mappings++] = kBelowSouthPole;
  if (sy.start < 89.9f && sy.end > -89.9f) w.mappings[w.n_mappings++] = kSameLatitude;
  if (sy.end > 90.1f) w.mappings[w.n_mappings++] = kAboveNorthPole;
  return w;
}

// A convex clipping region as half-planes a x + b y <= c.
struct HalfPlane {
  double a, b, c;
};

// Scratch of the drawing routines, grown as polygons need and kept.
struct MapScratch {
  HalfPlane planes[4 + kCircleSides];  // the fill region's edges
  std::vector<float> lon, lat;       // geographic points of the polygon
  std::vector<float> x, y;           // plot points
  std::vector<double> l, phi;        // seam splitting, in offsets from lc
  std::vector<double> l2, phi2;
  std::vector<double> l3, phi3;      // the first clipping pass of a seam piece
  std::vector<float> cx, cy, tx, ty; // fill clipping
  std::vector<float> dlon, dlat;     // fills with their long edges divided
};
const ContextSlot<MapScratch> scratch_slot;
MapScratch& scratch() { return scratch_slot.get(); }

bool reserve(std::vector<float>& v, size_t n) {
  try {
    if (v.size() < n) v.resize(n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Sutherland-Hodgman clipping of (x, y) by one half-plane into (ox, oy).
size_t clip_by(const HalfPlane& h, const float* x, const float* y, size_t n, float* ox, float* oy) {
  size_t m = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = i + 1 < n ? i + 1 : 0;
    const double di = h.a * x[i] + h.b * y[i] - h.c, dj = h.a * x[j] + h.b * y[j] - h.c;
    if (di <= 0) ox[m] = x[i], oy[m] = y[i], ++m;
    if ((di < 0 && dj > 0) || (di > 0 && dj < 0)) {
      const double t = di / (di - dj);
      ox[m] = float(x[i] + t * (x[j] - x[i]));
      oy[m] = float(y[i] + t * (y[j] - y[i]));
      ++m;
    }
  }
  return m;
}

// The half-planes that bound fills: the circle of a hemisphere map, else
// the clipping window; none when curves are not clipped.
int fill_region(HalfPlane* planes, float* xmin, float* ymin, float* xmax, float* ymax) {
  const PenState& p = pen_state();
  const float ox = float(p.origin_x), oy = float(p.origin_y);
  *xmin = float(p.clip_xmin) - ox, *xmax = float(p.clip_xmax) - ox;
  *ymin = float(p.clip_ymin) - oy, *ymax = float(p.clip_ymax) - oy;
  int n = 0;
  planes[n++] = {-1, 0, -*xmin};
  planes[n++] = {1, 0, *xmax};
  planes[n++] = {0, -1, -*ymin};
  planes[n++] = {0, 1, *ymax};
  const AxisTransform* t = axes_state().transform;
  float circle_x, circle_y, circle_r;
  if (pen_stage_active(kClippingStage) && t && t->circle_window(&circle_x, &circle_y, &circle_r)) {
    const double cx = p.circle_x - ox, cy = p.circle_y - oy, r = p.circle_r;
    for (int k = 0; k < kCircleSides; ++k) {
      const double t = 2 * std::numbers::pi * (k + 0.5) / kCircleSides;
      const double a = std::cos(t), b = std::sin(t);
      planes[n++] = {a, b, a * cx + b * cy + r * std::cos(std::numbers::pi / kCircleSides)};
    }
  }
  return n;
}

bool clipping_fills() { return !axes_state().noclip; }

// Fills the plot polygon, clipped first where the map is clipped.
void fill_plot_polygon(const float* x, const float* y, size_t n) {
  if (n < 3) return;
  if (!clipping_fills()) return device_fill_polygon(x, y, int(n));
  float xmin, ymin, xmax, ymax;
  HalfPlane* planes = scratch().planes;
  const int count = fill_region(planes, &xmin, &ymin, &xmax, &ymax);
  bool all_in = count == 4;
  for (size_t i = 0; all_in && i < n; ++i)
    all_in = x[i] >= xmin && x[i] <= xmax && y[i] >= ymin && y[i] <= ymax;
  if (all_in) return device_fill_polygon(x, y, int(n));
  // Each half-plane adds at most one point per crossing.
  const size_t room = 2 * n + 2 * size_t(count) + 8;
  if (!reserve(scratch().cx, room) || !reserve(scratch().cy, room) || !reserve(scratch().tx, room) ||
      !reserve(scratch().ty, room)) {
    warning(53);
    return;
  }
  size_t m = clip_by(planes[0], x, y, n, scratch().cx.data(), scratch().cy.data());
  for (int k = 1; k < count && m >= 3; ++k) {
    m = clip_by(planes[k], scratch().cx.data(), scratch().cy.data(), m, scratch().tx.data(), scratch().ty.data());
    std::swap(scratch().cx, scratch().tx);
    std::swap(scratch().cy, scratch().ty);
  }
  // Rounding may leave a point a hair outside the window.
  for (size_t i = 0; i < m; ++i) {
    scratch().cx[i] = std::clamp(scratch().cx[i], xmin, xmax);
    scratch().cy[i] = std::clamp(scratch().cy[i], ymin, ymax);
  }
  if (m >= 3) device_fill_polygon(scratch().cx.data(), scratch().cy.data(), int(m));
}

}  // namespace

void fill_map_polygon(const float* x, const float* y, int n) {
  if (n >= 3) fill_plot_polygon(x, y, size_t(n));
}

namespace {

// Offset from the central longitude, in -180 ... 180.
double offset_of(double lon) {
  double l = std::remainder(lon - map_state().p.lc, 360.0);
  if (l == -180 && lon - map_state().p.lc > 0) l = 180;
  return l;
}

void plot_offset(double l, double lat, float* x, float* y) {
  double xp, yp;
  offset_to_plot(l, lat, &xp, &yp);
  *x = bounded_plot_value(float(xp)), *y = bounded_plot_value(float(yp));
}

// An outline of a world or conic map cut where it crosses the back
// meridian: drawn to the seam on one side, resumed on the other.
void draw_seam_outline(const float* lon, const float* lat, int n) {
  float x, y;
  double l0 = offset_of(lon[0]);
  plot_offset(l0, lat[0], &x, &y);
  plot_move(x, y);
  for (int i = 1; i < n; ++i) {
    const double l1 = offset_of(lon[i]);
    if (std::fabs(l1 - l0) > 180) {
      const double edge = l0 > 0 ? 180 : -180;
      const double unwrapped = l1 + (l0 > 0 ? 360 : -360);
      const double t = (edge - l0) / (unwrapped - l0);
      const double lat_c = lat[i - 1] + t * (lat[i] - lat[i - 1]);
      plot_offset(edge, lat_c, &x, &y);
      plot_draw(x, y);
      plot_offset(-edge, lat_c, &x, &y);
      plot_move(x, y);
    }
    plot_offset(l1, lat[i], &x, &y);
    plot_draw(x, y);
    l0 = l1;
  }
}

// Appends the polygon piece of the unwrapped offsets (l, phi) that lies
// within lo ... hi, moved by shift, to the plot points; seam edges are
// drawn along the meridian in 1-degree steps. Returns the point count.
size_t seam_piece(const std::vector<double>& l, const std::vector<double>& phi, size_t n, double lo,
                  double hi, double shift) {
  std::vector<double>& ol = scratch().l2;
  std::vector<double>& op = scratch().phi2;
  ol.clear(), op.clear();
  // Clip by l >= lo into al/ap, then by l <= hi into ol/op.
  std::vector<double>& al = scratch().l3;
  std::vector<double>& ap = scratch().phi3;
  auto pass = [](const std::vector<double>& il, const std::vector<double>& ip, size_t m, double edge,
                 double sign, std::vector<double>& rl, std::vector<double>& rp) {
    rl.clear(), rp.clear();
    for (size_t i = 0; i < m; ++i) {
      const size_t j = i + 1 < m ? i + 1 : 0;
      const double di = sign * (il[i] - edge), dj = sign * (il[j] - edge);
      if (di <= 0) rl.push_back(il[i]), rp.push_back(ip[i]);
      if ((di < 0 && dj > 0) || (di > 0 && dj < 0)) {
        const double t = di / (di - dj);
        rl.push_back(edge), rp.push_back(ip[i] + t * (ip[j] - ip[i]));
      }
    }
  };
  pass(l, phi, n, lo, -1, al, ap);
  pass(al, ap, al.size(), hi, 1, ol, op);
  const size_t m = ol.size();
  if (m < 3) return 0;
  size_t count = 0;
  auto add = [&](double lv, double pv) {
    if (!reserve(scratch().x, count + 1) || !reserve(scratch().y, count + 1)) return;
    plot_offset(std::clamp(lv + shift, -180.0, 180.0), pv, &scratch().x[count], &scratch().y[count]);
    ++count;
  };
  for (size_t i = 0; i < m; ++i) {
    const size_t j = i + 1 < m ? i + 1 : 0;
    add(ol[i], op[i]);
    const bool on_seam = (ol[i] == lo && ol[j] == lo) || (ol[i] == hi && ol[j] == hi);
    if (on_seam) {
      const int steps = int(std::fabs(op[j] - op[i]));
      for (int k = 1; k < steps; ++k) add(ol[i], op[i] + (op[j] - op[i]) * k / steps);
    }
  }
  return count;
}

// A fill of a world or conic map split at the back meridian into the
// pieces on either side.
void fill_seam_polygon(const float* lon, const float* lat, int n) {
  std::vector<double>& l = scratch().l;
  std::vector<double>& phi = scratch().phi;
  l.resize(size_t(n)), phi.resize(size_t(n));
  double lo = 0, hi = 0;
  for (int i = 0; i < n; ++i) {
    double v = offset_of(lon[i]);
    if (i > 0) v += 360 * std::round((l[size_t(i) - 1] - v) / 360);  // continuous
    l[size_t(i)] = v, phi[size_t(i)] = lat[i];
    lo = i ? std::min(lo, v) : v, hi = i ? std::max(hi, v) : v;
  }
  for (double base = 360 * std::floor((lo + 180) / 360); base - 180 < hi; base += 360) {
    const size_t m = seam_piece(l, phi, size_t(n), base - 180, base + 180, -base);
    fill_plot_polygon(scratch().x.data(), scratch().y.data(), m);
  }
}

// The polygon with edges longer than a degree divided into steps of a
// degree, in scratch().dlon / scratch().dlat: a long edge, like the one along
// the south border of Antarctica, is a curve on most maps. Returns the
// point count, 0 when there is no memory.
size_t divided_polygon(const float* lon, const float* lat, int n) {
  size_t m = 0;
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 < n ? i + 1 : 0;
    const double dl = double(lon[j]) - lon[i], dp = double(lat[j]) - lat[i];
    const int steps = std::max(1, int(std::ceil(std::max(std::fabs(dl), std::fabs(dp)))));
    if (!reserve(scratch().dlon, m + size_t(steps)) || !reserve(scratch().dlat, m + size_t(steps))) {
      warning(53);
      return 0;
    }
    for (int k = 0; k < steps; ++k) {
      scratch().dlon[m] = float(lon[i] + dl * k / steps);
      scratch().dlat[m] = float(lat[i] + dp * k / steps);
      ++m;
    }
  }
  return m;
}

// The polygon's geographic points with the copy's shift and latitude
// mapping applied, in scratch().lon / scratch().lat.
bool copy_points(const MapPolygon& poly, double shift, int mapping) {
  const size_t n = size_t(poly.n);
  if (!reserve(scratch().lon, n) || !reserve(scratch().lat, n) || !reserve(scratch().x, n) ||
      !reserve(scratch().y, n)) {
    warning(53);
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    scratch().lon[i] = float(poly.lon[i] + shift);
    scratch().lat[i] = float(mapped_latitude(mapping, poly.lat[i]));
  }
  return true;
}

// Outline and fill of one polygon, by the outline flag and the pattern.
// The Antarctica ring of the continents (open_south) closes along the
// map's south border, which its outline leaves out.
void draw_map_polygon(const MapPolygon& poly, double shift, int mapping, bool outline, bool fill,
                      bool open_south) {
  const int n = poly.n;
  const float* lon = poly.lon;
  const float* lat = poly.lat;
  // The reader's points as they are when the copy neither shifts nor maps
  // them (the readers give no -0, which a shift of 0 would turn into 0).
  if (shift != 0 || mapping != kSameLatitude) {
    if (!copy_points(poly, shift, mapping)) return;
    lon = scratch().lon.data(), lat = scratch().lat.data();
  } else if (!reserve(scratch().x, size_t(n)) || !reserve(scratch().y, size_t(n))) {
    warning(53);
    return;
  }
  const bool open = open_south && poly.id == kAntarctica && n > kAntarcticaOpenAbove;
  const bool seam = map_has_seam();
  if (fill && n >= 3) {
    const int m = int(divided_polygon(lon, lat, n));
    const float* dlon = scratch().dlon.data();
    const float* dlat = scratch().dlat.data();
    if (m < 3) {
    } else if (seam) {
      fill_seam_polygon(dlon, dlat, m);
    } else if (reserve(scratch().x, size_t(m)) && reserve(scratch().y, size_t(m))) {
      user_to_plot_points(dlon, dlat, scratch().x.data(), scratch().y.data(), m);
      fill_plot_polygon(scratch().x.data(), scratch().y.data(), size_t(m));
    } else {
      warning(53);
    }
  }
  if (!outline) return;
  const int drawn = open ? n - 2 : n;
  if (seam) {
    draw_seam_outline(lon, lat, drawn);
    if (!open && (lon[0] != lon[n - 1] || lat[0] != lat[n - 1])) {
      const float back_lon[2] = {lon[n - 1], lon[0]}, back_lat[2] = {lat[n - 1], lat[0]};
      draw_seam_outline(back_lon, back_lat, 2);
    }
    return;
  }
  float* x = scratch().x.data();
  float* y = scratch().y.data();
  user_to_plot_points(lon, lat, x, y, drawn);
  plot_move(x[0], y[0]);
  plot_draw_many(x + 1, y + 1, drawn - 1);
  if (!open && (x[0] != x[drawn - 1] || y[0] != y[drawn - 1])) plot_draw(x[0], y[0]);
}

// Classes of the shdmap keywords as bit sets; 0 for "ALL".
constexpr unsigned kClassBits[] = {0, 1u << 1, 1u << 2, 1u << 3 | 1u << 5, 1u << 4,
                                   1u << 3 | 1u << 5, 1u << 6, 1u << 7, 1u << 8};

int highest_class(unsigned bits) {
  int h = 0;
  for (int c = 1; c <= kMapClassCount; ++c)
    if (bits & (1u << c)) h = c;
  return h;
}

// Reads map file n once for every copy of the world the map shows and
// hands each polygon with the copy's shift and latitude mapping to
// visit, clipped to the axis system; visit returns false to stop reading
// the copy. A file that cannot be read ends the walk (its warning given).
template <typename Visit>
void for_each_copy(int file, Visit visit) {
  const WorldCopies copies = world_copies();
  pen_flush();
  clip_to_axis_system(0);
  MapReader reader;
  MapPolygon poly;
  bool readable = true;
  for (int s = 0; readable && s < copies.n_shifts; ++s) {
    for (int m = 0; readable && m < copies.n_mappings; ++m) {
      if (!reader.open(file)) {
        readable = false;
        break;
      }
      while (reader.next(poly) && visit(poly, copies.shifts[s], copies.mappings[m])) {
      }
      if (reader.failed()) readable = false;
      reader.close();
    }
  }
  pen_flush();
  clip_to_axis_system(1);
}

// The continents and lakes of the class set (0: all) in every copy of
// the world the map shows.
void draw_continents(unsigned classes) {
  const bool outline = fill_settings().outline, fill = fill_settings().pattern != 0;
  const int highest = highest_class(classes);
  for_each_copy(kContinentFile, [&](const MapPolygon& poly, double shift, int mapping) {
    if (classes && poly.id > highest) return false;  // classes are stored in increasing order
    if (!classes || (classes & (1u << poly.id))) draw_map_polygon(poly, shift, mapping, outline, fill, true);
    return true;
  });
}

// A GSHHS shoreline as lines: longitudes above 180 come down by 360, and
// a jump of more than 15 degrees starts a new line.
void draw_shoreline(const MapPolygon& poly, double shift, int mapping) {
  if (!copy_points(poly, shift, mapping)) return;
  const int n = poly.n;
  float* lon = scratch().lon.data();
  float* lat = scratch().lat.data();
  for (int i = 0; i < n; ++i)
    if (poly.lon[i] > 180) lon[i] -= 360;
  int start = 0;
  const bool seam = map_has_seam();
  for (int i = 1; i <= n; ++i) {
    if (i < n && std::fabs(lon[i] - lon[i - 1]) <= kGshhsBreak) continue;
    const int m = i - start;
    if (seam) {
      draw_seam_outline(lon + start, lat + start, m);
    } else {
      float* x = scratch().x.data() + start;
      float* y = scratch().y.data() + start;
      user_to_plot_points(lon + start, lat + start, x, y, m);
      plot_move(x[0], y[0]);
      plot_draw_many(x + 1, y + 1, m - 1);
    }
    start = i;
  }
}

void draw_shorelines(int resolution) {
  const int level = gshhs_level_filter();
  for_each_copy(kGshhsFile + resolution, [&](const MapPolygon& poly, double shift, int mapping) {
    if (level == 0 || poly.level == level) draw_shoreline(poly, shift, mapping);
    return true;
  });
}

// The caller's fill settings and colour, back when a map drawing ends.
class KeptFillAndColour {
 public:
  ~KeptFillAndColour() {
    if (colour_state().current != colour_) select_colour(colour_);
  }

 private:
  FillSettingsScope fill_;
  int colour_ = colour_state().current;
};

}  // namespace

}  // namespace veltra

using namespace veltra;

extern "C" {

void world(void) {
  if (check_level(2, 3, "world")) return;
  const int resolution = gshhs_resolution();
  if (resolution > 0) return draw_shorelines(resolution);
  const KeptFillAndColour kept;
  fill_settings().outline = true;
  fill_settings().pattern = 0;
  draw_continents(0);
}

void shdmap(const char* cmap) {
  if (check_level(2, 3, "shdmap")) return;
  const int index = keyword_index("ALL +ANTA+AFRI+EURA+AUST+EURO+NORT+SOUT+LAKE", 9, cmap ? cmap : "");
  if (!index) return;
  draw_continents(kClassBits[index - 1]);
}

void shdeur(const int* inray, const int* ipat, const int* iclr, int n) {
  if (check_level(2, 3, "shdeur")) return;
  if (n < 1 || n > kCountryCount) warning_int(2, n);
  if (n < 1 || !inray || !ipat || !iclr) return;
  const KeptFillAndColour kept;
  // The entry of each country: the last one that lists it.
  // Its pattern and colour as the entry selected them (a bad value keeps
  // the one before).
  int entry[kCountryCount + 1], pattern[kCountryCount + 1], colour[kCountryCount + 1];
  std::fill(entry, entry + kCountryCount + 1, -1);
  CurveState& c = curve_state();
  c.area_entries = true;
  for (int k = 0; k < n; ++k) {
    select_valid_shading_pattern(ipat[k]);
    if (check_range(iclr[k], 0, 255) == 0) select_colour(iclr[k]);
    record_curve_attributes(k + 1);
    if (inray[k] < 1 || inray[k] > kCountryCount) {
      warning_int(2, inray[k]);
      continue;
    }
    entry[inray[k]] = k;
    pattern[inray[k]] = fill_settings().pattern, colour[inray[k]] = colour_state().current;
  }
  pen_flush();
  clip_to_axis_system(0);
  MapReader reader;
  if (reader.open(kCountryFile)) {
    MapPolygon poly;
    while (reader.next(poly)) {
      if (poly.id < 1 || poly.id > kCountryCount || entry[poly.id] < 0) continue;
      select_shading_pattern(pattern[poly.id]);
      if (colour_state().current != colour[poly.id]) select_colour(colour[poly.id]);
      draw_map_polygon(poly, 0, kSameLatitude, fill_settings().outline, fill_settings().pattern != 0, false);
    }
  }
  pen_flush();
  clip_to_axis_system(1);
}

}  // extern "C"
