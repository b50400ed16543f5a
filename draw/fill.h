// The scan-line fill shared by hatch patterns, filled symbols and arrow
// heads.
#pragma once

#include <cstddef>
#include <vector>

namespace veltra {

constexpr int kMaxIntersections = 100;

// Caller-owned work arrays of scan_fill.
struct ScanScratch {
  int* vertex_links = nullptr;  // 2 (n + 1): sorted list and working copy
  int* xs_links = nullptr;      // max_intersections + 11
  float* xs = nullptr;          // 2 max_intersections: found and sorted
  int max_intersections = kMaxIntersections;
};

// Receives the ends of one inside segment of a scan line: (x1, x2), (y, y).
using SegmentFn = void (*)(const float* xpair, const float* ypair, void* context);

// The polygon (x, y) of n points, to be drawn with the offset (ox, oy),
// made fit for the pipeline: points that are not numbers are dropped
// (warning 101 once per run), and the polygon is clipped to the square of
// the plot bound, which leaves its shape on any page unchanged. Returns
// -1 when the polygon needs no change, else the count of the points left
// in (xs, ys).
int bounded_polygon(const float* x, const float* y, int n, float ox, float oy,
                    std::vector<float>* xs, std::vector<float>* ys);

size_t scan_scratch_bytes(int n);
ScanScratch scan_scratch_in(void* memory, int n);

// How the points of scan_fill relate to the page: turned by the angle with
// this sine and cosine (x' = x cos - y sin, y' = x sin + y cos), and with
// or without the origin offset that the drawing adds. scan_fill visits
// only the scan lines that can reach the clipping region, and limits
// their ends to it, so its time follows what is visible.
struct ScanView {
  float sin_b = 0, cos_b = 1;
  bool offset_included = true;
};

void sort_linked(const float* keys, int m, int* links);
void scan_fill(int n, const float* x, const float* y, float spacing, const ScanScratch& scratch,
               SegmentFn segment, void* context, const ScanView& view = ScanView{});
// Shading pattern n (0..17 or a code) without the checks of shdpat.
void select_shading_pattern(int n);
// shdpat without the level check: warns about a bad pattern and keeps
// the current one; true when n was selected.
bool select_valid_shading_pattern(int n);
// areaf without the level check: outline and fill of an integer polygon.
void fill_area(const int* nx, const int* ny, int n);
// Hatches the polygon with the current pattern; rotates x and y in place.
void hatch_polygon(float* x, float* y, int n, const ScanScratch& scratch);

}  // namespace veltra
