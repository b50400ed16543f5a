// Device scale and coordinate mapping of every device, and the device
// primitives that hand points, colours and areas to the active driver.
#include <algorithm>
#include <cstdlib>

#include "draw/fill.h"
#include "draw/pen.h"
#include "drivers/driver.h"
#include "drivers/raster_state.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "kernel/subsystem.h"

namespace veltra {

int applet_width() { return g.page.height < g.page.width ? 853 : 603; }
int applet_height() { return g.page.height < g.page.width ? 603 : 853; }

namespace {

// The natural size for a device fitted to an area of w x h pixels.
float fit_area(float w, float h) {
  const float W = float(g.page.width), H = float(g.page.height);
  const float fitted = std::min((w - 1) / W, (h - 1) / H);
  const bool landscape = H < W;
  const float cap = g.device.scale_factor * ((landscape ? w : h) - 1) / 2969.0f;
  return std::min(fitted, cap);
}

}  // namespace

float compute_device_scale(int code) {
  const float W = float(g.page.width), H = float(g.page.height);
  const float k = g.device.scale_factor;
  const float lmax = std::max(W, H), lmin = std::min(W, H);
  const bool portrait = H >= W;
  if (code <= 200)
    return fit_area(float(g.device.window_width), float(g.device.window_height));
  if (code == 211) return 2.0f * k;
  if (code == 221) return float(1440.0 / 254.0) * k;
  if (code >= 201 && code <= 300) return 1.0f / lmax;
  if (code >= 301 && code <= 400) {
    const float fitted = portrait ? std::min(2362 / W, 3390 / H) : std::min(3390 / W, 2362 / H);
    return std::min(fitted, 300.0f * k / 254.0f);
  }
  if (code == 401) return 4.0f * k;
  if (code >= 402 && code <= 500) {
    static const float sheets[4][2] = {
        {10870, 7600}, {15970, 10870}, {21360, 15970}, {30280, 21360}};
    const int sheet = std::min(code, 405) - 402;
    const float fitted = std::min(sheets[sheet][0] / lmax, sheets[sheet][1] / lmin);
    return std::min(fitted, 4.0f * k);
  }
  if (code == 511) {
    const float points = 72.0f * 0.5f / 254.0f;
    const float fitted = std::min(3900 * points / lmin, 5600 * points / lmax);
    return std::min(fitted, 72.0f * k / 254.0f);
  }
  if (code >= 501 && code <= 600) return 1.8571428f;
  if (code >= 601 && code <= 700) return fit_area(float(raster_width()), float(raster_height()));
  if (code == 701) return fit_area(float(applet_width()), float(applet_height()));
  return 1.0f;
}

Mapping mapping_for(int code) {
  const bool portrait = g.page.height >= g.page.width;
  if (code == 511) return portrait ? Mapping::UpExact : Mapping::TurnedExact;
  if (code >= 501 && code <= 600) return portrait ? Mapping::UpRounded : Mapping::TurnedRounded;
  if (code == 211 || code == 401) return Mapping::UpRounded;
  if (code >= 402 && code <= 500) return portrait ? Mapping::HpglTurned : Mapping::UpRounded;
  if (code >= 201 && code <= 300 && code != 221) return Mapping::UpExact;
  return Mapping::DownRounded;
}

void to_device(float x, float y, float* dx, float* dy) {
  const float s = pen_state.device_scale;
  const float H = float(g.page.height), W = float(g.page.width);
  switch (Mapping(g.device.mapping)) {
    case Mapping::DownRounded:
      *dx = float(nint(x * s)), *dy = float(nint(y * s));
      return;
    case Mapping::UpRounded:
      *dx = float(nint(x * s)), *dy = float(nint((H - y) * s));
      return;
    case Mapping::UpExact:
      *dx = x * s, *dy = (H - y) * s;
      return;
    case Mapping::TurnedRounded:
      *dx = float(nint(y * s)), *dy = float(nint(x * s));
      return;
    case Mapping::TurnedExact:
      *dx = y * s, *dy = x * s;
      return;
    case Mapping::HpglTurned:
      *dx = float(nint((H - y) * s)), *dy = float(nint((W - x) * s));
      return;
  }
}

void device_vector(float x, float y, int opcode) {
  ++g.kernel.vector_count;
  float dx, dy;
  to_device(x, y, &dx, &dy);
  if (g.device.driver) g.device.driver->vector(dx, dy, opcode);
}

namespace {

// The device points of a polyline under one mapping, in a tight loop,
// handed to the driver together.
template <typename Map>
void send_polyline(Driver* driver, const float* x, const float* y, int n, Map map) {
  float dx[kPenCapacity], dy[kPenCapacity];
  for (int i = 0; i < n; ++i) map(x[i], y[i], &dx[i], &dy[i]);
  driver->polyline(dx, dy, n);
}

}  // namespace

// n is at most kPenCapacity: the points of one pending polyline.
void device_polyline(const float* x, const float* y, int n) {
  g.kernel.vector_count += n;
  Driver* driver = g.device.driver.get();
  if (!driver || n <= 0) return;
  const float s = pen_state.device_scale;
  const float H = float(g.page.height);
  switch (Mapping(g.device.mapping)) {
    case Mapping::DownRounded:
      return send_polyline(driver, x, y, n, [s](float px, float py, float* dx, float* dy) {
        *dx = float(nint(px * s)), *dy = float(nint(py * s));
      });
    case Mapping::UpRounded:
      return send_polyline(driver, x, y, n, [s, H](float px, float py, float* dx, float* dy) {
        *dx = float(nint(px * s)), *dy = float(nint((H - py) * s));
      });
    case Mapping::TurnedRounded:
      return send_polyline(driver, x, y, n, [s](float px, float py, float* dx, float* dy) {
        *dx = float(nint(py * s)), *dy = float(nint(px * s));
      });
    case Mapping::UpExact:
      return send_polyline(driver, x, y, n, [s, H](float px, float py, float* dx, float* dy) {
        *dx = px * s, *dy = (H - py) * s;
      });
    case Mapping::TurnedExact:
      return send_polyline(driver, x, y, n, [s](float px, float py, float* dx, float* dy) {
        *dx = py * s, *dy = px * s;
      });
    default:
      return send_polyline(driver, x, y, n, to_device);
  }
}

void device_set_colour(int index) {
  index = ((index % 256) + 256) % 256;
  if (g.device.driver) g.device.driver->set_colour(index);
  pen_state.device_colour = index;
}

namespace {

// While shielded regions exist, rectangles are stroked through the pen
// pipeline so that the regions stay free; the strokes are those of the
// line devices. The corners already hold the origin offset.
void stroke_rect_through_pen(float x1, float y1, float x2, float y2, int index) {
  select_colour(index);
  pen_start(x1, y1);
  pen_append(x2, y1);
  bool at_right = true;
  for (int step = 1;; ++step) {
    const float y = y1 + 1.4f * float(step);
    if (y > y2) break;
    pen_append(at_right ? x2 : x1, y);
    pen_append(at_right ? x1 : x2, y);
    at_right = !at_right;
  }
  pen_flush();
}

}  // namespace

void device_fill_rect(int x1, int y1, int x2, int y2, int index) {
  const PenState& p = pen_state;
  x1 = std::max(x1 + p.origin_x, p.clip_xmin);
  y1 = std::max(y1 + p.origin_y, p.clip_ymin);
  x2 = std::min(x2 + p.origin_x, p.clip_xmax);
  y2 = std::min(y2 + p.origin_y, p.clip_ymax);
  if (x2 < x1 || y2 < y1) return;
  index = ((index % 256) + 256) % 256;
  if (p.shield_count > 0) {
    stroke_rect_through_pen(float(x1), float(y1), float(x2), float(y2), index);
    return;
  }
  if (g.device.driver) g.device.driver->fill_rect(float(x1), float(y1), float(x2), float(y2), index);
}

// Horizontal strokes 1.4 plot units apart in one serpentine path.
void Driver::fill_rect(float x1, float y1, float x2, float y2, int index) {
  select_colour(index);
  device_vector(x1, y1, MOVE);
  device_vector(x2, y1, DRAW);
  bool at_right = true;
  for (int step = 1;; ++step) {
    const float y = y1 + 1.4f * float(step);
    if (y > y2) break;
    const float edge = at_right ? x2 : x1, across = at_right ? x1 : x2;
    device_vector(edge, y, DRAW);
    device_vector(across, y, DRAW);
    at_right = !at_right;
  }
}

void device_fill_polygon(const float* x, const float* y, int n) {
  if (n < 3) return;
  const PenState& p = pen_state;
  Driver* driver = g.device.driver.get();
  // Native fills would paint over shielded regions.
  bool native = driver && driver->fills_natively() && fill_state.pattern == 16 && p.shield_count == 0;
  for (int i = 0; native && i < n; ++i) {
    const float px = x[i] + float(p.origin_x), py = y[i] + float(p.origin_y);
    native = px >= float(p.clip_xmin) && px <= float(p.clip_xmax) &&
             py >= float(p.clip_ymin) && py <= float(p.clip_ymax);
  }
  if (native) {
    pen_flush();
    driver->fill_polygon(x, y, n);
    return;
  }
  // The software fill rotates its arrays in place, so it gets copies, in
  // one block with its work arrays.
  const size_t points = sizeof(float) * 2 * size_t(n);
  char* memory = static_cast<char*>(std::malloc(points + scan_scratch_bytes(n)));
  if (!memory) {
    warning(53);
    return;
  }
  float* xc = reinterpret_cast<float*>(memory);
  float* yc = xc + n;
  std::copy(x, x + n, xc);
  std::copy(y, y + n, yc);
  hatch_polygon(xc, yc, n, scan_scratch_in(memory + points, n));
  std::free(memory);
}

}  // namespace veltra

namespace veltra {

namespace {

void begin_pen_run() { pen_state.count = 0; }

void open_output_device() {
  DeviceState& d = g.device;
  d.resolved_screen_mode = d.screen_mode != 4 ? d.screen_mode : (d.code == 511 ? 2 : 0);
  if (d.code == 0) {
    d.code = 201;
    d.keyword = "GKSL";
  }
  d.out = nullptr;
  d.out_failed = false;
  d.record_fill = 0;
  d.lines_fill = 0;
  if (d.code > 100) open_device_file(d.code);
  const int code = d.code;
  d.driver = d.driver_factory ? d.driver_factory(code) : make_driver(code);
  d.mapping = int(mapping_for(code));
  // The screen knows its client size only once its window is open; the
  // other drivers write headers that do not depend on the scale.
  if (code > 100) pen_state.device_scale = compute_device_scale(code);
  if (d.driver) d.driver->open();
  if (code <= 100) pen_state.device_scale = compute_device_scale(code);
}

void close_output_device() {
  DeviceState& d = g.device;
  pen_flush();
  const bool had_stream = d.out != nullptr;
  bool written = d.driver ? d.driver->close() : false;
  const int code = d.code;
  const bool record_device = code >= 101 && code <= 600 && code != 221 && code != 511;
  // A failed write or close is reported and never counted as a written
  // file; a failed open was reported by velini already.
  if (record_device && had_stream && !close_output()) warning_text(36, d.output_name.c_str());
  if (d.out_failed) written = false;
  d.driver.reset();
  d.written = written;
}

}  // namespace

void register_device_layer() {
  register_step(Phase::BeginRun, 10, begin_pen_run);
  register_step(Phase::OpenRun, 0, open_output_device);
  register_step(Phase::EndRun, 0, close_output_device);
}

}  // namespace veltra
