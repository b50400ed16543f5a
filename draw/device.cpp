// The device layer: opens the run's device from its row of the device
// table, maps points to device units and hands shapes to the driver,
// doing in the core what the device cannot do itself, and closes the
// device at the end of the run.
#include "draw/device.h"
#include "kernel/context.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "draw/fill.h"
#include "draw/image_state.h"
#include "draw/pen.h"
#include "draw/screen_mode.h"
#include "drivers/binary_file.h"
#include "drivers/deflate_scratch.h"
#include "drivers/raster.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "kernel/subsystem.h"

namespace veltra {

const ContextSlot<ActiveDevice> active_device_slot;
const ContextSlot<ScreenModeState> screen_mode_slot;

int raster_width() {
  if (image_state().chosen_width > 0) return image_state().chosen_width;
  return g().page.height < g().page.width ? 853 : 603;
}

int raster_height() {
  if (image_state().chosen_height > 0) return image_state().chosen_height;
  return g().page.height < g().page.width ? 603 : 853;
}

void to_device(float x, float y, float* dx, float* dy) {
  active_device().context.to_device(x, y, dx, dy);
}

void device_vector(float x, float y, int opcode) {
  ++g().kernel.vector_count;
  ActiveDevice& device = active_device();
  float dx, dy;
  device.context.to_device(x, y, &dx, &dy);
  if (Driver* driver = device.driver.get()) driver->vector(dx, dy, opcode);
}

void device_polyline(const float* x, const float* y, int n) {
  constexpr float kAll = std::numeric_limits<float>::infinity();
  device_polyline_inside(x, y, n, -kAll, -kAll, kAll, kAll);
}

namespace {

// The device points of the polyline under the run's mapping, in a tight
// loop, handed to the driver together. Inlined into both forms of its
// callers, so that the loop is compiled for each processor.
template <bool kContinued>
inline __attribute__((always_inline)) bool polyline_inside(const float* x, const float* y, int n,
                                                           float xmin, float ymin, float xmax,
                                                           float ymax) {
  ActiveDevice& device = active_device();
  Driver* driver = device.driver.get();
  const DriverContext& c = device.context;
  const float s = c.scale, W = float(c.page_width), H = float(c.page_height);
  bool inside = true;
  with_mapping(c.mapping, [&](auto mapping) __attribute__((always_inline)) {
    float dx[kPenCapacity], dy[kPenCapacity];
    int outside = 0;  // bitwise, so that the loop vectorises
    for (int i = 0; i < n; ++i) {
      outside |= !(x[i] >= xmin) | !(x[i] <= xmax) | !(y[i] >= ymin) | !(y[i] <= ymax);
      map_point_as<mapping.value>(s, W, H, x[i], y[i], &dx[i], &dy[i]);
    }
    inside = !outside;
    if (!inside || !driver || n <= 0) return;
    if constexpr (kContinued)
      driver->polyline_continued(dx, dy, n);
    else
      driver->polyline(dx, dy, n);
  });
  if (inside) g().kernel.vector_count += n;
  return inside;
}

#ifdef VELTRA_HAVE_AVX_TARGET
template <bool kContinued>
VELTRA_AVX_TARGET bool polyline_inside_avx(const float* x, const float* y, int n, float xmin,
                                           float ymin, float xmax, float ymax) {
  return polyline_inside<kContinued>(x, y, n, xmin, ymin, xmax, ymax);
}
#endif

template <bool kContinued>
bool polyline_inside_here(const float* x, const float* y, int n, float xmin, float ymin, float xmax,
                          float ymax) {
#ifdef VELTRA_HAVE_AVX_TARGET
  if (cpu_has_avx()) return polyline_inside_avx<kContinued>(x, y, n, xmin, ymin, xmax, ymax);
#endif
  return polyline_inside<kContinued>(x, y, n, xmin, ymin, xmax, ymax);
}

}  // namespace

bool device_polyline_inside(const float* x, const float* y, int n, float xmin, float ymin,
                            float xmax, float ymax) {
  return polyline_inside_here<false>(x, y, n, xmin, ymin, xmax, ymax);
}

bool device_polyline_continued_inside(const float* x, const float* y, int n, float xmin,
                                      float ymin, float xmax, float ymax) {
  return polyline_inside_here<true>(x, y, n, xmin, ymin, xmax, ymax);
}

void device_set_colour(int index) {
  index = ((index % 256) + 256) % 256;
  if (Driver* driver = active_device().driver.get()) driver->set_colour(index);
}

namespace {

// Horizontal strokes 1.4 plot units apart in one serpentine path, in
// colour index: how devices without their own rectangle fill show one.
// Through the pen while shielded regions exist, so that they stay free.
void stroke_rect(float x1, float y1, float x2, float y2, int index, bool through_pen) {
  select_colour(index);
  auto to = [through_pen](float x, float y, bool first) {
    if (!through_pen)
      device_vector(x, y, first ? MOVE : DRAW);
    else if (first)
      pen_start(x, y);
    else
      pen_append(x, y);
  };
  to(x1, y1, true);
  to(x2, y1, false);
  bool at_right = true;
  for (int step = 1;; ++step) {
    const float y = y1 + 1.4f * float(step);
    if (y > y2) break;
    to(at_right ? x2 : x1, y, false);
    to(at_right ? x1 : x2, y, false);
    at_right = !at_right;
  }
  if (through_pen) pen_flush();
}

}  // namespace

void device_fill_rect(int x1, int y1, int x2, int y2, int index) {
  const PenState& p = pen_state();
  // In 64 bits: corners near the ends of int stay corners far off the page.
  using wide = long long;
  x1 = int(std::max<wide>(wide(x1) + p.origin_x, p.clip_xmin));
  y1 = int(std::max<wide>(wide(y1) + p.origin_y, p.clip_ymin));
  x2 = int(std::min<wide>(wide(x2) + p.origin_x, p.clip_xmax));
  y2 = int(std::min<wide>(wide(y2) + p.origin_y, p.clip_ymax));
  if (x2 < x1 || y2 < y1) return;
  index = ((index % 256) + 256) % 256;
  const float fx1 = float(x1), fy1 = float(y1), fx2 = float(x2), fy2 = float(y2);
  if (pen_stage_active(kShieldStage)) return stroke_rect(fx1, fy1, fx2, fy2, index, true);
  if (!device_has(kNativeRectFill)) return stroke_rect(fx1, fy1, fx2, fy2, index, false);
  if (device_has(kRectFillInOrder)) pen_flush();
  if (Driver* driver = active_device().driver.get()) driver->fill_rect(fx1, fy1, fx2, fy2, index);
}

namespace {

// Whether the polygon can go to the device's own solid fill: inside the
// window, and no shielded regions that the fill would paint over.
bool native_polygon(const float* x, const float* y, int n) {
  const PenState& p = pen_state();
  if (!device_has(kNativePolygonFill) || fill_settings().pattern != 16 ||
      pen_stage_active(kShieldStage))
    return false;
  for (int i = 0; i < n; ++i) {
    const float px = x[i] + float(p.origin_x), py = y[i] + float(p.origin_y);
    if (!(px >= float(p.clip_xmin) && px <= float(p.clip_xmax) && py >= float(p.clip_ymin) &&
          py <= float(p.clip_ymax)))
      return false;
  }
  return true;
}

// The software fill rotates its arrays in place, so it gets copies, in
// one block with its work arrays.
void hatch_copy(const float* x, const float* y, int n) {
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

}  // namespace

void device_fill_polygon(const float* x, const float* y, int n) {
  if (n < 3) return;
  std::vector<float> bx, by;
  const int bounded =
      bounded_polygon(x, y, n, float(pen_state().origin_x), float(pen_state().origin_y), &bx, &by);
  if (bounded >= 0) {
    if (bounded < 3) return;
    x = bx.data(), y = by.data(), n = bounded;
  }
  if (!native_polygon(x, y, n)) return hatch_copy(x, y, n);
  pen_flush();
  std::vector<float>& points = active_device().polygon;
  points.resize(2 * size_t(n));
  const float ox = float(pen_state().origin_x), oy = float(pen_state().origin_y);
  for (int i = 0; i < n; ++i) points[size_t(i)] = x[i] + ox, points[size_t(n + i)] = y[i] + oy;
  g().kernel.vector_count += n + 1;  // the points and the closing one
  if (Driver* driver = active_device().driver.get())
    driver->fill_polygon(points.data(), points.data() + n, n, device_row().polygon_rule);
}

// The triangle is filled in its first corner's colour; the current
// colour is the device's again afterwards.
void device_fill_triangle(const float* x, const float* y, const int* colours, bool abutting) {
  for (int i = 0; i < 3; ++i) {
    if (!plot_point_ok(x[i], y[i])) {
      report_bad_coordinate();
      return;
    }
  }
  pen_flush();
  if (colours) device_set_colour(colours[0]);
  if (device_has(kNativeTriangles)) {
    g().kernel.vector_count += 4;
    if (Driver* driver = active_device().driver.get()) driver->fill_triangle(x, y, colours, abutting);
  } else {
    // A solid polygon of the software fill.
    const FillSettingsScope kept_fill;
    select_shading_pattern(16);
    const float ox = float(pen_state().origin_x), oy = float(pen_state().origin_y);
    const float xs[3] = {x[0] - ox, x[1] - ox, x[2] - ox};
    const float ys[3] = {y[0] - oy, y[1] - oy, y[2] - oy};
    hatch_copy(xs, ys, 3);
    pen_flush();
  }
  if (colours) device_set_colour(colour_state().current);
}

void device_character(const HardwareGlyph& glyph) {
  Driver* driver = active_device().driver.get();
  if (!driver) return;
  if (!plot_point_ok(glyph.x, glyph.y) || !std::isfinite(glyph.angle)) {
    report_bad_coordinate();
    return;
  }
  float x = glyph.x, y = glyph.y, angle = glyph.angle;
  // Such devices place a character by its middle, and their landscape
  // sheet is turned, so the character turns with it.
  if (device_has(kTextAnchoredMiddle)) {
    x += glyph.width / 2 * glyph.cos_a;
    y -= glyph.width / 2 * glyph.sin_a;
    if (g().page.width > g().page.height) angle += 90;
  }
  driver->character({glyph.code, x, y, angle, glyph.font, glyph.height, glyph.slant, glyph.ratio});
}

void device_select_font(int font, int height, bool define) {
  if (Driver* driver = active_device().driver.get()) driver->select_font({font, height, define});
}

bool device_window_font(const char* name, int cell_height, int angle, std::int16_t* widths) {
  Driver* driver = active_device().driver.get();
  return driver && driver->window_font({name, cell_height, angle, widths});
}

void device_erase() {
  pen_flush();
  if (Driver* driver = active_device().driver.get()) driver->erase();
}

void device_update() {
  if (Driver* driver = active_device().driver.get()) driver->update();
}

RasterSurface* device_surface() {
  Driver* driver = active_device().driver.get();
  return driver ? driver->surface() : nullptr;
}

DevicePixels device_pixels() {
  RasterSurface* s = device_surface();
  if (!s || !s->pixels) return {};
  return {s->pixels.get(), s->row_length, s->width, s->height};
}

namespace {

ScaleInput scale_input() {
  const DriverContext& c = active_device().context;
  return {g().page.width,    g().page.height,    g().device.scale_factor, c.window_width,
          c.window_height, c.raster_width, c.raster_height};
}

// Whether this run created its output file when it began.
const ContextSlot<bool> output_created_slot;
bool& output_created() { return output_created_slot.get(); }

// The run's output file as its row asks: named veltra.<extension> unless
// the caller chose a name, and a new file created for the driver where
// the driver writes from the start (a version of the name when it
// exists). The raster devices only name theirs now and create it at the
// end. A name that cannot be had leaves the run without output.
void open_output_file(const DeviceRow& row, DriverContext& c) {
  DeviceState& d = g().device;
  output_created() = false;
  if (row.has(kWindow)) return;
  d.output_name = d.user_file_name.empty() ? std::string("veltra.") + row.extension
                                           : d.user_file_name;
  if (row.file == FileKind::None) return;
  bool opened = true;
  if (row.file == FileKind::TextRecords || row.file == FileKind::BinaryRecords) {
    c.records = std::make_unique<RecordFile>();
    opened = c.records->create(d.output_name, row.file == FileKind::BinaryRecords
                                                  ? RecordFile::Kind::Binary
                                                  : RecordFile::Kind::Text);
  } else if (row.file == FileKind::BinaryFile) {
    c.file = std::make_unique<BinaryFile>();
    opened = c.file->create(d.output_name);
  } else if (!apply_file_policy(d.output_name)) {
    warning_text(36, d.output_name.c_str());
    d.output_name.clear();  // the raster device writes no file
    return;
  }
  if (!opened) warning_text(36, d.output_name.c_str());
  output_created() = opened && row.file != FileKind::ImageAtEnd;
}

void begin_pen_run() {
  pen_state().count = 0;
  pen_state().line_broken = false;
  pen_state().bad_point_warned = false;
}

void open_output_device() {
  DeviceState& d = g().device;
  ActiveDevice& a = active_device();
  if (d.code == 0) {
    d.code = default_device().code;
    d.keyword = upcased_key(default_device().keyword);
  }
  const DeviceRow& row = device_by_code(d.code);
  a.row = &row;
  ScreenModeState& screen = screen_mode_state();
  screen.resolved = screen.requested != kAutomaticScreenMode ? screen.requested
                    : row.has(kWhiteBackgroundByDefault)     ? kReversedScreenMode
                                                             : 0;
  screen.background_kept = false;
  DriverContext& c = a.context;
  c = DriverContext{};
  c.row = &row;
  c.page_width = g().page.width;
  c.page_height = g().page.height;
  c.mapping = row.mapping(c.portrait());
  c.scale_factor = d.scale_factor;
  c.screen_mode = screen.resolved;
  c.palette = {colour_state().table, &colour_state().table_number};
  c.output_name = &d.output_name;
  c.deflate_scratch = &shared_deflate_scratch();
  c.raster_width = raster_width();
  c.raster_height = raster_height();
  open_output_file(row, c);
  a.driver = a.factory ? a.factory(row) : row.make_driver(row);
  // A window knows its client size only once it is open; the other
  // drivers write headers that depend on the scale.
  if (!row.has(kWindow)) c.scale = row.scale(row, scale_input());
  if (a.driver) a.driver->open(c);
  if (row.has(kWindow)) c.scale = row.scale(row, scale_input());
}

// A failed write or close is reported here, once, and never counted as
// a written file (its file was removed); a failed open was reported when
// the run began. A file the driver gave up on is not complete either.
void close_output_device() {
  ActiveDevice& a = active_device();
  pen_flush();
  a.context.image_scratch_limit = image_state().scratch_limit;
  const Outcome outcome = a.driver ? a.driver->close() : Outcome::NotWritten;
  if (outcome == Outcome::FileFailed) warning_text(36, g().device.output_name.c_str());
  if (outcome == Outcome::NotWritten && output_created()) std::remove(g().device.output_name.c_str());
  output_created() = false;
  g().device.written = outcome == Outcome::Written;
  a.driver.reset();
  a.context.records.reset();
  a.context.file.reset();
}

// A window of a later run whose screen mode differs from the first run's
// is erased, so that it shows the new background (colour 0) at once; not
// when a subsystem keeps the background (keep_window_background), and
// not on a palette display. Once changed, every later run counts as
// changed.
void erase_after_screen_mode_change() {
  ScreenModeState& screen = screen_mode_state();
  if (screen.first < 0)
    screen.first = screen.resolved;
  else if (screen.first != screen.resolved)
    screen.changed = true;
  if (device_has(kWindow) && screen.changed && !screen.background_kept &&
      active_device().context.display_depth > 8)
    device_erase();
}

void fresh_device_layer() {
  active_device() = ActiveDevice{};
  screen_mode_state() = ScreenModeState{};
  output_created() = false;
}

}  // namespace

void register_device_layer() {
  register_step(Phase::BeginRun, kOrderPenRun, begin_pen_run);
  register_step(Phase::OpenRun, kOrderDevice, open_output_device);
  register_step(Phase::Started, kOrderDevice, erase_after_screen_mode_change);
  register_step(Phase::EndRun, kOrderDevice, close_output_device);
  register_step(Phase::Fresh, kOrderFresh, fresh_device_layer);
}

}  // namespace veltra
