// Coloured parametric surfaces (surfcp): patches of a surface
// (x, y, z)(u, v) given by a callback, coloured by z or by the lighting,
// hidden by the z-buffer (smooth shading on a bitmap) or the painter's
// list (flat shading, and smooth shading on devices without a bitmap).
#include <algorithm>
#include <cmath>

#include "charts/axes.h"
#include "draw/fill.h"
#include "draw/pen.h"
#include "draw/screen_mode.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "surfaces/box3d.h"
#include "surfaces/colour_plots.h"
#include "surfaces/lighting.h"
#include "surfaces/shaded_contours.h"
#include "surfaces/surfaces.h"
#include "surfaces/zbuffer.h"
#include "veltra.h"

namespace veltra {

namespace {

using SurfaceFunction = float (*)(float, float, int);

// Patches beyond this many are more than any page shows.
constexpr long long kMostPatches = 1LL << 22;

struct Corner {
  float u, v;
  float z;    // user z, for the colour scaling
  Vec3 box;   // box position
  int colour;
};

// Calls the callback three times, with selector 1, 2 and 3 for x, y and z. The result is in box
// coordinates, while the optional z receives the untransformed user value.
Vec3 evaluate(SurfaceFunction f, float u, float v, float* z = nullptr) {
  const float x = f(u, v, 1), y = f(u, v, 2), zz = f(u, v, 3);
  if (z) *z = zz;
  return user_to_box(x, y, zz);
}

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The unit normal at (u, v) from central differences of the box
// position, so that the box's own scale of each axis is taken in.
Vec3 normal_at(SurfaceFunction f, float u, float v, float du, float dv) {
  // The differences reach a hundredth of a step to both sides, so at the rim of the surface the
  // callback is also called slightly outside the given parameter range.
  const float hu = du / 100, hv = dv / 100;
  const Vec3 u1 = evaluate(f, u + hu, v), u0 = evaluate(f, u - hu, v);
  const Vec3 v1 = evaluate(f, u, v + hv), v0 = evaluate(f, u, v - hv);
  const Vec3 tu{u1.x - u0.x, u1.y - u0.y, u1.z - u0.z}, tv{v1.x - v0.x, v1.y - v0.y, v1.z - v0.z};
  Vec3 n = cross(tu, tv);
  const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // Where a tangent vanishes, as at a pole, the product has almost no length; it is returned
  // unscaled rather than divided by zero.
  if (length > 1e-30f) n = {n.x / length, n.y / length, n.z / length};
  return n;
}

int swapped_extremes(int colour) {
  const bool reversed = resolved_screen_mode() == kReversedScreenMode;
  if (lighting_state().on && reversed && (colour == 0 || colour == 255)) return 255 - colour;
  return colour;
}

struct PatchDrawer {
  SurfaceFunction f;
  float du, dv;
  bool smooth, zbuffer, lit;
  int mesh_mode, mesh_colour;
  PainterList* painter;

  Corner corner(float u, float v) const {
    Corner c{u, v, 0, {}, 0};
    c.box = evaluate(f, u, v, &c.z);
    // Skips the colour work, including the four extra evaluations a normal takes; patch() then
    // paints with the background instead of the colour left at 0.
    if (mesh_mode == kMeshOnly) return c;
    c.colour = lit ? lighting_colour(c.box, normal_at(f, u, v, du, dv)) : z_to_colour(c.z);
    return c;
  }

  void patch(float u, float v) const {
    const Corner c[4] = {corner(u, v), corner(u + du, v), corner(u + du, v + dv),
                         corner(u, v + dv)};
    const int background = swapped_extremes(colour_state().background);
    if (smooth) {
      // Both triangles share the diagonal from corner 0 to corner 2, which kEdges below leaves
      // out, so the mesh shows only the sides of the patch.
      const int tri[2][3] = {{0, 1, 2}, {0, 3, 2}};
      for (const auto& t : tri) {
        const Vec3 p[3] = {c[t[0]].box, c[t[1]].box, c[t[2]].box};
        int colours[3];
        for (int k = 0; k < 3; ++k) colours[k] = mesh_mode == kMeshOnly ? background : c[t[k]].colour;
        if (zbuffer) {
          zbuffer_triangle(p, colours);
        } else {
          // A painter's triangle has one colour, the rounded mean of its corners: 10, 11 and 11
          // give 10.67 and so 11.
          const int mean = int(std::trunc(float(colours[0] + colours[1] + colours[2]) / 3.0f + 0.5f));
          painter->add(p, mean);
        }
      }
      if (zbuffer && mesh_mode != kMeshOff) {
        static constexpr int kEdges[4][2] = {{0, 1}, {1, 2}, {0, 3}, {3, 2}};
        for (const auto& e : kEdges) zbuffer_line(c[e[0]].box, c[e[1]].box, mesh_colour);
      }
      return;
    }
    int colour = background;
    if (mesh_mode != kMeshOnly) {
      if (lit) {
        const int sum = c[0].colour + c[1].colour + c[2].colour + c[3].colour;
        colour = swapped_extremes(int(std::trunc(float(sum) / 4.0f + 0.5f)));
      } else {
        // Without lighting the mean is taken of z and looked up once; the corner colours are not
        // used.
        colour = z_to_colour((c[0].z + c[1].z + c[2].z + c[3].z) / 4);
      }
    }
    const Vec3 p[4] = {c[0].box, c[1].box, c[2].box, c[3].box};
    painter->add(p, colour);
  }
};

bool usable(float v) { return std::isfinite(v); }

}  // namespace

}  // namespace veltra

using namespace veltra;

extern "C" {

void surfcp(float (*zfun)(float u, float v, int iopt), float umin, float umax, float ustp,
            float vmin, float vmax, float vstp) {
  if (check_level(3, 3, "surfcp")) return;
  if (!box_axes_active()) {
    warning(35);
    return;
  }
  if (!zfun || !usable(umin) || !usable(umax) || !usable(vmin) || !usable(vmax) ||
      !usable(ustp) || !usable(vstp) || ustp == 0 || vstp == 0) {
    warning(2);
    return;
  }
  // Signs of the steps and the order of the limits do not matter: the loops below always run
  // upwards.
  const float du = std::fabs(ustp), dv = std::fabs(vstp);
  const float ulo = std::min(umin, umax), uhi = std::max(umin, umax);
  const float vlo = std::min(vmin, vmax), vhi = std::max(vmin, vmax);
  // One more than the rounded number of steps, hence an upper bound for the loops: 0 to 1 by 0.25
  // gives 5, while four patches are drawn. In double a huge quotient stays comparable with the
  // limit.
  const double nu = std::trunc(double(uhi - ulo) / du + 1.5), nv = std::trunc(double(vhi - vlo) / dv + 1.5);
  if (nu * nv > double(kMostPatches)) {
    set_message("Too many patches for the page");
    warning(101);
    return;
  }
  const BoxState& b = box_state();
  const ColourPlotState& cp = colour_plot_state();
  if (cp.fixed_range)
    set_z_colour_range(b.log[2] ? std::log10(cp.fixed_min) : cp.fixed_min,
                       b.log[2] ? std::log10(cp.fixed_max) : cp.fixed_max);
  else
    set_z_colour_range(b.start[2], b.end[2]);
  const bool smooth = shading_state().surface_shading == 1;
  const bool use_zbuffer = smooth && zbuffer_device();
  PainterList painter;
  bool own_zbuffer = false;
  // A z-buffer that is already in use is drawn into and left open; only one started here is ended
  // here. The returns up to this point come before the pattern, clipping and colour are changed,
  // so they have nothing to restore.
  if (use_zbuffer) {
    if (!zbuffer_state().in_use) {
      if (start_zbuffer()) return;
      own_zbuffer = true;
    }
  } else if (!painter.create(smooth ? 3 : 4, (long long)(nu * nv) * (smooth ? 2 : 1))) {
    return;
  }
  const int saved_colour = colour_state().current;
  const FillSettingsScope kept_fill;
  pen_flush();
  select_shading_pattern(16);
  clip_to_axis_system(0);
  const int mesh_mode = surface_state().mesh_mode;
  const PatchDrawer drawer{zfun,          du,           dv,
                           smooth,        use_zbuffer,  lighting_state().on && mesh_mode != kMeshOnly,
                           mesh_mode,     saved_colour, &painter};
  for (long long i = 0;; ++i) {
    // Computed from the index, so that rounding errors do not add up over many steps.
    const float u = ulo + float(i) * du;
    if (!(u <= uhi - du / 2)) break;
    for (long long j = 0;; ++j) {
      const float v = vlo + float(j) * dv;
      // A remainder of exactly half a step counts in u but not in v: a range of 1.5 with step 1
      // gives two patches in u and one in v.
      if (!(v < vhi - dv / 2)) break;
      drawer.patch(u, v);
    }
  }
  // The loops only collected the patches for the painter; they are drawn here together with their
  // mesh, whereas the z-buffer path drew its mesh patch by patch.
  if (!use_zbuffer) painter.draw(mesh_mode != kMeshOff, saved_colour);
  painter.release();
  if (own_zbuffer) end_zbuffer();
  pen_flush();
  clip_to_axis_system(1);
  select_colour(saved_colour);
}

}  // extern "C"
