// reset: restores the defaults of one parameter group.
#include <cstring>

#include "charts/bar_state.h"
#include "charts/vectors.h"
#include "draw/pen.h"
#include "draw/shield.h"
#include "text/text.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

void restore_clipping() {
  PenState& p = g.pen;
  p.clip_circle = false;
  p.clip_xmin = p.clip_ymin = 0;
  p.clip_xmax = g.page.width;
  p.clip_ymax = g.page.height;
}

void restore_colour() { select_colour(g.colour.foreground); }

// Axis groups: the values a fresh axis state holds.
const AxisState& fresh_axes() {
  static const AxisState fresh;
  return fresh;
}
template <typename F>
void each_axis(F f) {
  for (int i = 0; i < 3; ++i) f(g.axes.axis[i], fresh_axes().axis[i]);
}
void restore_axis_lengths() {
  g.axes.nx = g.page.axis_length_x, g.axes.ny = g.page.axis_length_y, g.axes.nz = g.axes.ny;
}
void restore_axis_position() {
  g.axes.x0 = g.page.axis_position_x, g.axes.y0 = g.page.axis_position_y;
}
void restore_autres() { g.axes.autres_x = g.axes.autres_y = 0; }
void restore_scaling() { each_axis([](AxisSettings& a, const AxisSettings& f) { a.log = f.log; }); }
void restore_ticks() { each_axis([](AxisSettings& a, const AxisSettings& f) { a.ticks = f.ticks; }); }
void restore_names() { each_axis([](AxisSettings& a, const AxisSettings&) { a.name.clear(); }); }
void restore_name_height() { g.axes.name_height = fresh_axes().name_height; }
void restore_side_parts() {
  for (int i = 0; i < 4; ++i) g.axes.parts[i] = fresh_axes().parts[i];
}
void restore_frame() { g.axes.frame = fresh_axes().frame; }
void restore_centring() { g.axes.centring = g.axes.centring == 1 ? 0 : g.axes.centring; }
void restore_no_drawing() { g.axes.no_drawing = false; }
void restore_titles() {
  for (int i = 0; i < 4; ++i) g.axes.titles[i].clear(), g.axes.underlined[i] = false;
}
void restore_title_offset() { g.axes.title_offset = 0; }
void restore_decimals() {
  each_axis([](AxisSettings& a, const AxisSettings& f) { a.decimals = f.decimals; });
  const LabelOptions fresh;
  g.labels.bar_decimals = fresh.bar_decimals, g.labels.contour_decimals = fresh.contour_decimals;
  g.labels.pie_data_decimals = fresh.pie_data_decimals;
  g.labels.pie_percent_decimals = fresh.pie_percent_decimals;
}
void restore_label_formats() {
  each_axis([](AxisSettings& a, const AxisSettings& f) {
    a.label_format = f.label_format, a.power_style = f.power_style;
    a.exponent_flag = f.exponent_flag, a.label_class = f.label_class;
  });
  const LabelOptions fresh;
  g.labels.bar_mode = fresh.bar_mode, g.labels.pie_mode = fresh.pie_mode;
  g.labels.contour_label_mode = fresh.contour_label_mode;
  g.labels.contour_label_kind = fresh.contour_label_kind;
}
void restore_label_positions() {
  each_axis([](AxisSettings& a, const AxisSettings& f) { a.label_position = f.label_position; });
  const LabelOptions fresh;
  g.labels.bar_position = fresh.bar_position, g.labels.pie_position = fresh.pie_position;
}
void restore_user_labels() {
  each_axis([](AxisSettings& a, const AxisSettings&) {
    for (std::string& text : a.user_labels) text.clear();
    a.user_label_count = 0;
  });
}
void restore_outline() { g.fill.outline = true; }
void restore_pattern() { g.fill.pattern = 0; }

using Restore = void (*)();

struct Group {
  const char* keyword;
  Restore restore;  // nullptr: the group's parameters do not exist yet
};

// In table order. Groups whose routines are not built yet are accepted and
// restore nothing.
const Group kGroups[] = {
    {"ALL", set_defaults}, {"ANGL", restore_angle}, {"AUTR", restore_autres}, {"AX3L", restore_axis_lengths},
    {"AXCL", nullptr}, {"AXEN", nullptr}, {"AXIS", nullptr}, {"AXSL", restore_axis_lengths},
    {"AXSP", restore_axis_position}, {"BARD", nullptr}, {"BARG", restore_bar_groups}, {"BARP", nullptr},
    {"BART", nullptr}, {"BARW", restore_bar_width}, {"BASA", nullptr}, {"CENT", restore_centring},
    {"CHAA", restore_char_slant}, {"CHAB", nullptr}, {"CHAS", restore_char_spacing}, {"CHAW", restore_char_width},
    {"CHNC", restore_curve_change}, {"CHNP", restore_pie_attributes}, {"CIRC", nullptr}, {"CLPB", restore_clipping},
    {"CLPM", nullptr}, {"CLPW", restore_clipping}, {"CLRC", nullptr}, {"COLM", nullptr},
    {"COLO", restore_colour}, {"COLR", nullptr}, {"CONC", nullptr}, {"CONG", nullptr},
    {"CONM", nullptr}, {"DIGI", restore_decimals}, {"EUSH", nullptr}, {"EXPZ", nullptr},
    {"FILB", nullptr}, {"FILC", nullptr}, {"FIXS", restore_fixed_width}, {"FLAB", nullptr},
    {"FRAM", restore_frame}, {"FRME", nullptr}, {"GAPC", nullptr}, {"GRAC", nullptr},
    {"HEIG", restore_height}, {"HNAM", restore_name_height}, {"HTIT", nullptr}, {"IANG", nullptr},
    {"INTA", restore_decimals}, {"LABC", nullptr}, {"LABD", restore_decimals}, {"LABE", restore_label_formats},
    {"LABJ", nullptr}, {"LABP", restore_label_positions}, {"LABT", nullptr}, {"LEGC", nullptr},
    {"LFTT", nullptr}, {"LINC", nullptr}, {"LINS", nullptr}, {"LOGT", nullptr},
    {"MAPM", nullptr}, {"MAPP", nullptr}, {"MAPR", nullptr}, {"MAPS", nullptr},
    {"MDFM", nullptr}, {"MIXA", restore_exponent_mode}, {"MIXL", nullptr}, {"TVLA", restore_emblem_angle},
    {"TVLC", restore_emblem_position_and_colours}, {"TVLS", restore_emblem_size}, {"MYLA", restore_user_labels}, {"NAMD", nullptr},
    {"NAME", restore_names}, {"NEGL", nullptr}, {"NEWM", nullptr}, {"NOAR", restore_outline},
    {"NOBA", nullptr}, {"NOBG", nullptr}, {"NOCH", nullptr}, {"NOCL", restore_clipping_of_curves},
    {"NOFI", restore_emblem_fill}, {"NOGR", restore_no_drawing}, {"NOHI", nullptr}, {"NOLI", nullptr},
    {"NUMF", nullptr}, {"NUMO", nullptr}, {"ORIG", nullptr}, {"PATC", restore_pattern_cycle},
    {"PIEE", nullptr}, {"PIEL", nullptr}, {"PIEV", nullptr}, {"POLC", restore_interpolation},
    {"PROJ", nullptr}, {"RGTL", nullptr}, {"RVYN", nullptr}, {"SCAL", restore_scaling},
    {"SETB", nullptr}, {"SETC", restore_colour}, {"SETE", nullptr}, {"SETG", restore_side_parts},
    {"SETM", nullptr}, {"SETR", nullptr}, {"SETS", nullptr}, {"SHDC", nullptr},
    {"SHDP", restore_pattern}, {"SHIE", restore_shield_switches}, {"SHLS", restore_surface_shielding}, {"SMXA", restore_mixed_alphabet},
    {"SPLM", restore_spline_mode}, {"SURC", nullptr}, {"SURS", nullptr}, {"SURV", nullptr},
    {"SYMR", nullptr}, {"THKC", nullptr}, {"TICK", restore_ticks}, {"TICL", nullptr},
    {"TICP", nullptr}, {"TIMO", nullptr}, {"TITL", restore_titles}, {"UNIT", nullptr},
    {"VIEW", nullptr}, {"VKXB", nullptr}, {"VKYB", nullptr}, {"VKYT", restore_title_offset},
    {"WIDB", nullptr}, {"WIND", nullptr}, {"WINM", nullptr}, {"WINS", nullptr},
    {"ZSCA", nullptr},
};

}  // namespace

int reset_group_count() { return int(std::size(kGroups)); }

}  // namespace veltra

using namespace veltra;

extern "C" void reset(const char* keyword) {
  check_level(1, 3, "reset");  // warns, and goes on
  const std::string key = upcased_key(keyword ? keyword : "");
  for (const Group& group : kGroups) {
    if (key != group.keyword) continue;
    if (group.restore) group.restore();
    return;
  }
  warning_text(2, key.c_str());
}
