// Map projections: the keyword of projct, the projection of the current
// map axis system derived from its axis ranges, and the forward
// transforms from longitude and latitude (degrees) to plot coordinates.
#pragma once

#include "kernel/context.h"

namespace veltra {

// Projection codes of the projct keywords, grouped by family.
enum ProjectionCode {
  kCylindricalNone = 0,  // "CYLI": the linear axes
  kMercator = 1,         // "MERC"
  kExactMercator = 2,    // "EXAC": Mercator on the WGS 84 ellipsoid
  kMiller = 3,           // "CORR": Miller's corrected Mercator
  kTransverseMercator = 4,  // "UTM "
  kObliqueMercator = 5,  // "OBLI": Mercator along the great circle heading east through the centre
  kEqualAreaCylindrical = 6,  // "EQUA"
  kMollweide = 10,
  kAitoff = 11,
  kHammer = 12,
  kWinkel = 13,
  kSinusoidal = 14,      // "SANS"
  kElliptical = 15,      // "ELLI": straight parallels, elliptical meridians
  kConformalConic = 20,  // "CONF"
  kAlbers = 21,
  kPolyconic = 22,
  kEquidistantConic = 23,  // "CONI"
  kGnomonic = 30,
  kOrthographic = 31,
  kStereographic = 32,
  kAzimuthalEquidistant = 33,  // "AZIM"
  kLambertAzimuthal = 34,      // "LAMB"
};

// How a family's maps are made from their rows' transforms, scaled and
// drawn.
enum class ProjectionFamily {
  Linear,              // CYLI: the axis scaling itself
  Cylindrical,         // meridians vertical, parallels horizontal lines
  ObliqueCylindrical,  // a cylinder turned: curved meridians and parallels
  World,               // the whole globe in one outline about the central meridian
  Conic,
  Azimuthal,
};

struct Projection;

// A row's transform, of the kind its family takes (the others nullptr).
// Longitudes l are offsets in degrees from the central meridian (within
// -180 ... 180 for world maps), latitudes in degrees.
struct ProjectionTransform {
  // Cylindrical, world and polyconic: the plane point (u, v) of the unit
  // sphere; the polyconic's centred by the map's rho_m.
  void (*plane)(const Projection& p, double l, double lat, double* u, double* v) = nullptr;
  // Conic: the angle and radius about the apex.
  void (*polar)(const Projection& p, double l, double lat, double* theta, double* rho) = nullptr;
  // Azimuthal: the plane distance of a point delta radians from the centre.
  double (*radial)(double delta) = nullptr;
};

// A fast path of a row for arrays of points: how many of the n points it
// took, each bit for bit as the row's transform gives it one by one.
struct PointRuns {
  int (*floats)(const Projection& p, const float* lon, const float* lat, float* px, float* py, int n);
  int (*doubles)(const Projection& p, const double* lon, const double* lat, float* px, float* py,
                 int n);
};

// One row of the projection table (maps/projection_table.cpp) per projct
// keyword.
struct ProjectionRow {
  const char* keyword;  // four characters, blank-padded
  int code;
  ProjectionFamily family;
  ProjectionTransform transform;
  // The row's own constants from the latitude range, after the family's
  // (central longitude, plane origin, horizon); nullptr: none.
  void (*setup)(Projection& p, float ya, float ye) = nullptr;
  // Linear and cylindrical maps: the largest latitude (absolute) of the
  // axis range.
  double max_latitude = 90.1;
  const PointRuns* runs = nullptr;  // nullptr: point by point
};

#if defined(__SSE2__)
// The Hammer map's points two or four at a time (maps/projection.cpp).
extern const PointRuns hammer_point_runs;
#endif

// The row of a code (the linear row for a code not in the table), and the
// linear row itself.
const ProjectionRow& projection_row(int code);
const ProjectionRow* linear_projection_row();
// The table's keywords joined by '+' as keyword_index takes them into
// list (5 characters a row and the terminator); returns the row count.
int projection_keywords(char* list, int size);
// The row of keyword_index's answer (1 = first row).
const ProjectionRow& projection_row_at(int index);

// Meridians vertical and parallels horizontal lines.
inline bool straight_grid(ProjectionFamily f) {
  return f == ProjectionFamily::Linear || f == ProjectionFamily::Cylindrical;
}
inline bool cylindrical_family(ProjectionFamily f) {
  return f == ProjectionFamily::Cylindrical || f == ProjectionFamily::ObliqueCylindrical;
}
// Maps that show the globe once, whatever the axis ranges.
inline bool globe_family(ProjectionFamily f) {
  return f == ProjectionFamily::World || f == ProjectionFamily::Conic ||
         f == ProjectionFamily::Azimuthal;
}
// Maps whose back meridian splits the outline.
inline bool seam_family(ProjectionFamily f) {
  return f == ProjectionFamily::World || f == ProjectionFamily::Conic;
}

// The projection of the current map axis system.
struct Projection {
  int code = 0;
  const ProjectionRow* row = linear_projection_row();
  ProjectionFamily family() const { return row->family; }
  double lc = 0;               // central longitude
  double s = 1, X0 = 0, Y0 = 0;  // plane to plot: xp = s u + X0, yp = Y0 - s v
  // Conic constants.
  double a = 0, k1 = 1, k2 = 0, k3 = 1, k4 = 0, k5 = 1, n = 1, rho_m = 0;
  bool radius_rises = true;    // rho rises with the colatitude (these constants allow it)
  bool southern = false;
  double oblique_lat = 0;      // centre latitude of the oblique Mercator
  // Azimuthal centre and horizon.
  double lon0 = 0, lat0 = 0, sin_lat0 = 0, cos_lat0 = 1;
  double horizon = 0;          // angular distance (radians) where the map ends
  bool hemisphere = false;     // a whole-hemisphere circle
  float circle_x = 0, circle_y = 0, circle_r = 0;  // its clipping window, with the origin offset
  bool seam = false;           // world or conic map with its back meridian inside -180 ... 180
};

struct MapState {
  int code = 0;                        // chosen with projct
  float pole_lon = 0, pole_lat = 0;    // mappol
  bool line_steps = true;              // curves follow the projection in 1-degree steps
  Projection p;                        // of the current map axis system
  bool hidden_axes = false;
  double last_lon = 0, last_lat = 0;   // the remembered point of map_move / map_draw
};

extern const ContextSlot<MapState> map_state_slot;
inline MapState& map_state() { return map_state_slot.get(); }

// Derives the projection of a map axis system from its ranges, lengths
// and corner, and installs it as the axis system's transform.
void setup_projection(float xa, float xe, float ya, float ye);
// Plot point of a geographic point in the current axis system.
void geo_to_plot(double lon, double lat, double* xp, double* yp);
// The bounded plot points of n geographic points (Hammer maps take them
// two at a time).
void geo_to_plot_points(const double* lon, const double* lat, float* px, float* py, int n);
// Plot point of a world or conic map at longitude lc + l, l in -180 ... 180
// taken as given: the two sides of the back meridian stay apart.
void offset_to_plot(double l, double lat, double* xp, double* yp);
// Where the parallel of latitude lat, as a grid line through every degree
// of longitude from lc - 180 to lc + 180, lies against the plot rectangle
// xmin ... xmax, ymin ... ymax of the current world or conic map: -1 when
// it misses it and the rectangle lies at higher latitudes, 1 when it
// misses it and the rectangle lies at lower latitudes, 0 when it may meet
// it or the map is of another kind. Along rising latitudes the answers
// never go back from 0 to -1 or from 1 to 0.
int parallel_beside_box(double lat, double xmin, double ymin, double xmax, double ymax);
// Whether the back meridian of the current world or conic map lies inside
// the data's longitudes -180 ... 180, so that outlines must be cut there.
bool map_has_seam();
// The plot rectangle xmin ... xmax, ymin ... ymax that the longitudes
// xa ... xe and latitudes ya ... ye take on the current world map.
void world_range_extent(double xa, double xe, double ya, double ye, double* xmin, double* ymin,
                        double* xmax, double* ymax);
// Azimuth (radians from the x axis, counter-clockwise) and angular
// distance (radians) from the azimuthal centre.
void azimuth_distance(double lon, double lat, double* A, double* delta);
// The plot point at azimuth A and distance delta of the azimuthal centre.
void azimuthal_plot(double A, double delta, double* xp, double* yp);
// Fills a plot polygon of the map, clipped to the axis window or the
// circle of a hemisphere map (maps/map_drawing.cpp).
void fill_map_polygon(const float* x, const float* y, int n);

}  // namespace veltra
