// Delaunay triangulation of scattered points in the plane, behind the
// public routine triang.
//
// Points are inserted one at a time (Bowyer-Watson) in an order that is
// both random and local: biased randomized rounds, each round along a
// Hilbert curve, so that walking from the last insertion finds the next
// point in a few steps and the expected time is O(n log n) for any input.
// The hull is closed by ghost triangles that share one vertex "at
// infinity", so no enclosing triangle distorts the result near the hull.
// All decisions use the exact predicates of surfaces/predicates.h:
// collinear and cocircular points (regular grids) triangulate completely.
#pragma once

namespace veltra {

enum class TriangulationOutcome {
  Done,
  Coincident,  // fewer than two different points
  Collinear,   // all points on one line
  NoMemory,
};

struct TriangulationReport {
  TriangulationOutcome outcome = TriangulationOutcome::Done;
  int triangles = 0;    // triangles written
  int not_finite = 0;   // points left out for a coordinate that is not a number or infinite
  int duplicates = 0;   // points equal to an earlier one (within 1e-35 in x and y)
};

// Triangulates the n points (x[i], y[i]) and writes triangle t as the
// 0-based point numbers c1[t], c2[t], c3[t], counter-clockwise. The
// arrays need room for 2 * n triangles (there are at most 2n - 5).
TriangulationReport delaunay_triangulate(const float* x, const float* y, int n, int* c1, int* c2,
                                         int* c3);

}  // namespace veltra
