// The transform of an axis system whose user coordinates are not scaled
// linearly to the plot: installed by the subsystem that defines such an
// axis system, used by the axis system's routines in place of the linear
// scaling, its fills and its clipping window.
#pragma once

namespace veltra {

class AxisTransform {
 public:
  // Plot points (unrounded, within the plot bound) of n user points; px, py
  // may be x, y.
  virtual void to_plot(const float* x, const float* y, float* px, float* py, int n) const = 0;
  // Fills a polygon in plot coordinates. Device fills see no clipping
  // stage, so the transform clips it first to what the axis system shows.
  virtual void fill(const float* x, const float* y, int n) const = 0;
  // The circle (centre and radius in plot coordinates with the origin
  // offset) that clip_to_axis_system makes the clipping window; false when
  // the axis system clips to its rectangle only.
  virtual bool circle_window(float* x, float* y, float* r) const = 0;

 protected:
  ~AxisTransform() = default;
};

}  // namespace veltra
