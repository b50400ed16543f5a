// The 2-D chart subsystem's state, its part of the default step and the
// reset groups it restores.
#include <string>

#include "charts/axes.h"
#include "charts/bar_state.h"
#include "charts/chart_state.h"
#include "charts/curve_state.h"
#include "charts/vector_state.h"
#include "charts/vectors.h"
#include "draw/shield.h"
#include "kernel/state.h"
#include "kernel/subsystem.h"

namespace veltra {

// Defines the context slots behind the chart state accessors and hooks the charts into the kernel.
// register_chart_subsystem enters steps for the run start, the defaults and the fresh state, then
// pairs four-letter keywords with restore functions. These functions take no arguments, so each
// looks up its state through an accessor such as axes_state() when it runs. Most axis restores
// copy from a default-constructed AxisState, while axis lengths and position come from
// page_axis_defaults(), which must therefore be filled before those two run.
const ContextSlot<AxisState> axes_state_slot;
const ContextSlot<LabelOptions> label_options_slot;
const ContextSlot<PageAxisDefaults> page_axis_defaults_slot;
const ContextSlot<CurveState> curve_state_slot;
const ContextSlot<LegendState> legend_state_slot;
const ContextSlot<VectorState> vector_state_slot;
const ContextSlot<BarState> bar_state_slot;
const ContextSlot<PieState> pie_state_slot;

namespace {

// Axis groups: the values a fresh axis state holds.
const AxisState& fresh_axes() {
  // Built on the first call and kept until the program ends, so the references handed to the
  // restore lambdas stay valid.
  static const AxisState fresh;
  return fresh;
}
// Calls f with the live settings of an axis and the fresh settings of the same index, so a restore
// names just the fields of its group and leaves the others as set.
template <typename F>
void each_axis(F f) {
  for (int i = 0; i < 3; ++i) f(axes_state().axis[i], fresh_axes().axis[i]);
}
void restore_axis_lengths() {
  const PageAxisDefaults& d = page_axis_defaults();
  // The comma operator runs left to right, so nz receives the ny assigned just before: a length_y
  // of 1200 gives 1200 for both.
  axes_state().nx = d.length_x, axes_state().ny = d.length_y, axes_state().nz = axes_state().ny;
}
void restore_axis_position() {
  axes_state().x0 = page_axis_defaults().position_x, axes_state().y0 = page_axis_defaults().position_y;
}
void restore_autres() { axes_state().autres_x = axes_state().autres_y = 0; }
void restore_scaling() { each_axis([](AxisSettings& a, const AxisSettings& f) { a.log = f.log; }); }
void restore_ticks() { each_axis([](AxisSettings& a, const AxisSettings& f) { a.ticks = f.ticks; }); }
void restore_names() { each_axis([](AxisSettings& a, const AxisSettings&) { a.name.clear(); }); }
void restore_name_height() { axes_state().name_height = fresh_axes().name_height; }
void restore_side_parts() {
  for (int i = 0; i < 4; ++i) axes_state().parts[i] = fresh_axes().parts[i];
}
// The frame of shielded regions follows the frame setting.
void restore_frame() {
  axes_state().frame = fresh_axes().frame;
  // Must follow the assignment above, or the shield would be given the old frame value.
  set_shield_frame(axes_state().frame);
}
// Only the value 1 goes back to 0; any other value, say 2, is kept.
void restore_centring() { axes_state().centring = axes_state().centring == 1 ? 0 : axes_state().centring; }
void restore_no_drawing() { axes_state().no_drawing = false; }
void restore_titles() {
  for (int i = 0; i < 4; ++i) axes_state().titles[i].clear(), axes_state().underlined[i] = false;
}
void restore_title_offset() { axes_state().title_offset = 0; }
// Covers decimals beyond the axes too: bars, contours and both pie values are reset together.
void restore_decimals() {
  each_axis([](AxisSettings& a, const AxisSettings& f) { a.decimals = f.decimals; });
  // A local default-constructed object supplies the initial values. Copying single fields keeps
  // the rest, such as bar_mode; assigning the whole struct would wipe them.
  const LabelOptions fresh;
  label_options().bar_decimals = fresh.bar_decimals, label_options().contour_decimals = fresh.contour_decimals;
  label_options().pie_data_decimals = fresh.pie_data_decimals;
  label_options().pie_percent_decimals = fresh.pie_percent_decimals;
}
// Leaves the decimals and the label positions alone, since they have restore functions of their
// own.
void restore_label_formats() {
  each_axis([](AxisSettings& a, const AxisSettings& f) {
    a.label_format = f.label_format, a.power_style = f.power_style;
    a.exponent_flag = f.exponent_flag, a.label_class = f.label_class;
  });
  const LabelOptions fresh;
  label_options().bar_mode = fresh.bar_mode, label_options().pie_mode = fresh.pie_mode;
  label_options().contour_label_mode = fresh.contour_label_mode;
  label_options().contour_label_kind = fresh.contour_label_kind;
}
void restore_label_positions() {
  each_axis([](AxisSettings& a, const AxisSettings& f) { a.label_position = f.label_position; });
  const LabelOptions fresh;
  label_options().bar_position = fresh.bar_position, label_options().pie_position = fresh.pie_position;
}
void restore_user_labels() {
  each_axis([](AxisSettings& a, const AxisSettings&) {
    // Empties the strings in place, so the container keeps its size, and the count then marks none
    // as set.
    for (std::string& text : a.user_labels) text.clear();
    a.user_label_count = 0;
  });
}
// Replaces whole structs, page_axis_defaults() included: until that is written again, the length
// and position restores copy its initial values.
void fresh_chart_state() {
  axes_state() = AxisState{};
  page_axis_defaults() = PageAxisDefaults{};
  label_options() = LabelOptions{};
  curve_state() = CurveState{};
  legend_state() = LegendState{};
  vector_state() = VectorState{};
  bar_state() = BarState{};
  pie_state() = PieState{};
}

}  // namespace

void register_chart_subsystem() {
  register_step(Phase::BeginRun, kOrderPageDerived, compute_page_axis_defaults);
  register_step(Phase::Defaults, kOrderAxes, axis_defaults);
  register_step(Phase::Defaults, kOrderLabels, label_defaults);
  register_step(Phase::Defaults, kOrderCurves, curve_defaults);
  register_step(Phase::Defaults, kOrderLegends, legend_defaults);
  register_step(Phase::Defaults, kOrderVectors, vector_defaults);
  register_step(Phase::Defaults, kOrderBars, bar_defaults);
  register_step(Phase::Defaults, kOrderPies, pie_defaults);
  register_step(Phase::Fresh, kOrderFresh, fresh_chart_state);
  // Keywords may share a function: AX3L and AXSL both restore the lengths, and DIGI, INTA and LABD
  // all restore every decimals setting.
  const struct {
    const char* keyword;
    Step restore;
  } groups[] = {
      {"AUTR", restore_autres},        {"AX3L", restore_axis_lengths},
      {"AXSL", restore_axis_lengths},  {"AXSP", restore_axis_position},
      {"BARG", restore_bar_groups},    {"BARW", restore_bar_width},
      {"CENT", restore_centring},      {"CHNC", restore_curve_change},
      {"CHNP", restore_pie_attributes}, {"DIGI", restore_decimals},
      {"FRAM", restore_frame},         {"HNAM", restore_name_height},
      {"INTA", restore_decimals},      {"LABD", restore_decimals},
      {"LABE", restore_label_formats}, {"LABP", restore_label_positions},
      {"MYLA", restore_user_labels},
      {"NAME", restore_names},         {"NOCL", restore_clipping_of_curves},
      {"NOFI", restore_emblem_fill},   {"NOGR", restore_no_drawing},
      {"PATC", restore_pattern_cycle}, {"POLC", restore_interpolation},
      {"SCAL", restore_scaling},       {"SETG", restore_side_parts},
      {"SPLM", restore_spline_mode},   {"TICK", restore_ticks},
      {"TITL", restore_titles},        {"TVLA", restore_emblem_angle},
      {"TVLC", restore_emblem_position_and_colours}, {"TVLS", restore_emblem_size},
      {"VKYT", restore_title_offset},
  };
  // The table is local, but the keywords are string literals and the restores plain functions, so
  // the pointers passed on outlive it.
  for (const auto& group : groups) register_reset(group.keyword, group.restore);
}

}  // namespace veltra
