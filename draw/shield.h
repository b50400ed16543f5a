// Shielded regions: areas of the page that later drawing leaves out.
// Coordinates here are plot units with the origin offset included, except
// where an argument list mirrors a public routine (nx, ny, ...), which
// takes them without the offset.
#pragma once

namespace veltra {

enum ShieldType {
  kShieldRectangle = 1,  // x1, y1, x2, y2
  kShieldRotated = 2,    // x1, y1, x2, y2 unrotated, angle (radians x 1000)
  kShieldCircle = 3,     // x, y, r
  kShieldSector = 5,     // x, y, r, a1, a2 (radians x 1000, a2 > a1)
  kShieldPolygon = 6,    // n, then n pairs x, y
};

// Owners of regions: the caller, or the automatic shielding of a kind.
enum ShieldOwner {
  kShieldCaller = 0,
  kShieldText = 1,
  kShieldSymbols = 2,
  kShieldBars = 3,
  kShieldPie = 4,
  kShieldLegend = 5,
};

// Appends one region with the current owner code; the data words are the
// type's, already in plot units. Returns the region's running number, or
// 0 after warning 47 when the blanking buffer has no room.
int add_shield_region(int type, const int* data, int count);

// Whether a point lies in a region that is not hidden.
bool point_shielded(float x, float y);

// Draws from the current device point (x1, y1) to (x2, y2), leaving out
// the shielded pieces; the device pen ends at (x2, y2). The pipeline's
// shielding stage while a region is active.
void shield_segment(float x1, float y1, float x2, float y2);

// Point-wise drawing through the regions for the hidden-line output:
// a MOVE goes to the device, a DRAW through shield_segment from the
// previous point.
void shielded_vector(float x, float y, int opcode);

// --- Regions of the automatic shielding -----------------------------------
// Texts, symbols, bars, pie sectors and the legend register their regions
// through these calls; a region made here never gets a frame and never
// counts as a caller region. Each returns the running number of the region
// (0 when nothing was stored: an empty size or a full buffer).

// Whether the automatic shielding of that owner is switched on.
bool shield_enabled(int owner);
// Rectangle with upper left corner (nx, ny), rotated by angle degrees
// counter-clockwise about that corner, as shlrct does.
int register_shield_rect(int owner, int nx, int ny, int nw, int nh, float angle);
// Sector of radius nr about (nx, ny) from a1 to a2 degrees, as shlpie.
int register_shield_sector(int owner, int nx, int ny, int nr, float a1, float a2);
// Removes one region by its running number (a temporary label shield).
void remove_shield_region(int number);
// Removes every region of an owner, as shield(kind, "DELE").
void delete_shield_regions(int owner);

// The frame setting of the caller's regions (frame).
void set_shield_frame(int n);

// Restores for reset: "SHIE" switches every automatic shielding off,
// "SHLS" clears the shlsur flag.
void restore_shield_switches();
void restore_surface_shielding();

}  // namespace veltra
