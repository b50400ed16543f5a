// The drawing kernel's state, its part of the default step and the reset
// groups it restores.
#include <algorithm>
#include <iterator>

#include "draw/draw_state.h"
#include "draw/fill.h"
#include "draw/pen.h"
#include "draw/shield.h"
#include "kernel/state.h"
#include "kernel/subsystem.h"

namespace veltra {

const ContextSlot<PenState> pen_state_slot;
const ContextSlot<LineState> line_state_slot;
const ContextSlot<ColourState> colour_state_slot;
const ContextSlot<FillSettings> fill_settings_slot;
const ContextSlot<FillScratch> fill_scratch_slot;
const ContextSlot<SymbolState> symbol_state_slot;
const ContextSlot<ShieldState> shield_state_slot;

void pen_defaults() {
  PenState& p = pen_state();
  p.origin_x = p.origin_y = 0;
  p.clip_xmin = p.clip_ymin = 0;
  p.clip_xmax = g().page.width;
  p.clip_ymax = g().page.height;
  p.stages = {};
  p.move_pending = false;
}

namespace {

// Line width, joins and the offset of parallel lines come back last.
void line_look_defaults() {
  line_state().line_width = 1;
  line_state().join_mode = 2;
  pen_state().line_offset = 0.0f;
}

void restore_clipping() {
  PenState& p = pen_state();
  remove_pen_stage(kClippingStage);
  p.clip_xmin = p.clip_ymin = 0;
  p.clip_xmax = g().page.width;
  p.clip_ymax = g().page.height;
}

void restore_colour() { select_colour(colour_state().foreground); }
void restore_outline() { fill_settings().outline = true; }
// Pattern 0 with its hatch parameters, as the default step leaves them.
void restore_pattern() { select_shading_pattern(0); }

// The values that the default step's colour table gives, with the table,
// the current colour and the device's colour left as they are.
ColourState default_colour_values() {
  const ColourState kept = colour_state();
  colour_state().keep_table = true;  // derive only, build no table
  select_colour_table(default_colour_table());
  const ColourState defaults = colour_state();
  colour_state() = kept;
  select_colour(kept.current);
  return defaults;
}
void restore_curve_colours() {
  const ColourState d = default_colour_values();
  std::copy(std::begin(d.curve_sequence), std::end(d.curve_sequence), colour_state().curve_sequence);
}
void restore_colour_range() {
  const ColourState d = default_colour_values();
  ColourState& c = colour_state();
  c.below = d.below, c.above = d.above, c.first = d.first, c.last = d.last;
}

void fresh_draw_state() {
  pen_state() = PenState{};
  line_state() = LineState{};
  colour_state() = ColourState{};
  fill_settings() = FillSettings{};
  fill_scratch() = FillScratch{};
  symbol_state() = SymbolState{};
  shield_state() = ShieldState{};
}

}  // namespace

void register_device_layer();
void register_image_routines();

void register_draw_subsystem() {
  register_device_layer();
  register_image_routines();
  register_step(Phase::Defaults, kOrderLines, line_defaults);
  register_step(Phase::Defaults, kOrderColours, colour_defaults);
  register_step(Phase::Defaults, kOrderPen, pen_defaults);
  register_step(Phase::Defaults, kOrderFills, fill_defaults);
  register_step(Phase::Defaults, kOrderSymbols, symbol_defaults);
  register_step(Phase::Defaults, kOrderShields, shield_defaults);
  register_step(Phase::Defaults, kOrderLineLooks, line_look_defaults);
  register_step(Phase::Fresh, kOrderFresh, fresh_draw_state);
  register_reset("CLPB", restore_clipping);
  register_reset("CLPW", restore_clipping);
  register_reset("CLRC", restore_curve_colours);
  register_reset("COLO", restore_colour);
  register_reset("COLR", restore_colour_range);
  register_reset("SETC", restore_colour);
  register_reset("NOAR", restore_outline);
  register_reset("SHDP", restore_pattern);
  register_reset("SHIE", restore_shield_switches);
  register_reset("SHLS", restore_surface_shielding);
}

}  // namespace veltra
