// Map axis systems: the pen through geographic points and the checks of
// map ranges, shared by the axis, grid, curve and coastline routines.
#pragma once

namespace veltra {

// Moves the pen to a geographic point and remembers it.
void map_move(double lon, double lat);
// Draws from the remembered point to a geographic point: stops at the
// horizon of azimuthal maps and does not cross the back meridian of
// world and conic maps.
void map_draw(double lon, double lat);
// map_draw for each of n points in turn.
void map_draw_points(const double* lon, const double* lat, int n);
// Whether ranges xa..xe, ya..ye suit the current projection.
bool map_range_valid(int code, float xa, float xe, float ya, float ye);

}  // namespace veltra
