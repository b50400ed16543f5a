// The contour tracer and the sinks that receive its lines. The tracer
// works in user coordinates and hands every point, with a start, continue
// or finish mark, to a sink: the line sink draws (optionally labelled),
// the polygon collector gathers closed lines for area fills, and a map
// axis system passes its own user-to-plot conversion to the line sink.
#pragma once

#include <cstddef>
#include <cstdint>

#include "surfaces/contour_state.h"

namespace veltra {

// A function on a rectangular grid: z[i * ny + j] is the value at
// (x[i], y[j]). The arrays belong to the caller.
struct ContourGrid {
  const float* x = nullptr;
  int nx = 0;
  const float* y = nullptr;
  int ny = 0;
  const float* z = nullptr;
};

// Receives the traced points in user coordinates. pen is kContourStart
// for the first point of a line, kContourContinue for the others; after
// the last line of a level finish() is called once.
class ContourSink {
 public:
  virtual ~ContourSink() = default;
  virtual void point(float x, float y, ContourPen pen) = 0;
  virtual void finish() {}
};

// User to plot coordinates for one point.
using ContourToPlot = void (*)(float x, float y, float* px, float* py);
// The transform of the current 2-D axis system (linear or logarithmic).
void axis_to_plot(float x, float y, float* px, float* py);

// Traces every line of level zlev (points equal to the level count as
// low) into sink, then calls sink.finish(). Returns 0, or 1 after
// warning 53 when the edge marks cannot be obtained (nothing is traced).
// A value that is not a number counts as low, and a crossing on an edge
// or diagonal with such an end (or an infinite one) lies at its middle,
// so such grids are traced in bounded time like any other.
int trace_contour_level(const ContourGrid& grid, float zlev, ContourSink& sink);

// Draws the lines of one level with the current label settings through
// the pen pipeline; to_plot converts user to plot coordinates.
int contour_level(const float* xray, int nx, const float* yray, int ny, const float* zmat,
                  float zlev, ContourToPlot to_plot = axis_to_plot);

// One point of a drawn contour line in user coordinates; contour_state().pen
// says whether it starts a line (it becomes kContourContinue) or finishes
// the last one. Used while contour_level draws.
void contour_point(float x, float y);

// Collects the closed lines of a level as polygons in plot coordinates
// and hands each to fill(x, y, n) when it is closed (last point within 1
// plot unit of the first) and has at least 3 points; lines that end on
// the boundary are dropped. The buffer grows as a line needs, so long
// closed lines are filled whole; when memory runs out, warning 53 is
// given once and the collector drops the rest of its lines.
class ContourPolygonCollector final : public ContourSink {
 public:
  using Fill = void (*)(const float* x, const float* y, int n, void* data);
  ContourPolygonCollector(Fill fill, void* data, ContourToPlot to_plot = axis_to_plot)
      : fill_(fill), data_(data), to_plot_(to_plot) {}
  ~ContourPolygonCollector() override;
  ContourPolygonCollector(const ContourPolygonCollector&) = delete;
  ContourPolygonCollector& operator=(const ContourPolygonCollector&) = delete;
  void point(float x, float y, ContourPen pen) override;
  void finish() override { close_polygon(); }
  bool failed() const { return failed_; }

 private:
  void close_polygon();
  bool grow();
  Fill fill_;
  void* data_;
  ContourToPlot to_plot_;
  float* x_ = nullptr;
  float* y_ = nullptr;
  int n_ = 0, capacity_ = 0;
  bool failed_ = false;
};

}  // namespace veltra
