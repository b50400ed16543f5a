// The drawing kernel's state, its part of the default step and the reset
// groups it restores.
#include "draw/draw_state.h"
#include "draw/pen.h"
#include "draw/shield.h"
#include "kernel/state.h"
#include "kernel/subsystem.h"

namespace veltra {

PenState pen_state;
LineState line_state;
ColourState colour_state;
FillState fill_state;
SymbolState symbol_state;
ShieldState shield_state;

void pen_defaults() {
  PenState& p = pen_state;
  p.origin_x = p.origin_y = 0;
  p.clip_xmin = p.clip_ymin = 0;
  p.clip_xmax = g.page.width;
  p.clip_ymax = g.page.height;
  p.stages = {};
  p.move_pending = false;
}

namespace {

// Line width, joins and the offset of parallel lines come back last.
void line_look_defaults() {
  line_state.line_width = 1;
  line_state.join_mode = 2;
  pen_state.line_offset = 0.0f;
}

void restore_clipping() {
  PenState& p = pen_state;
  remove_pen_stage(kClippingStage);
  p.clip_xmin = p.clip_ymin = 0;
  p.clip_xmax = g.page.width;
  p.clip_ymax = g.page.height;
}

void restore_colour() { select_colour(colour_state.foreground); }
void restore_outline() { fill_state.outline = true; }
void restore_pattern() { fill_state.pattern = 0; }

void fresh_draw_state() {
  pen_state = PenState{};
  line_state = LineState{};
  colour_state = ColourState{};
  fill_state = FillState{};
  symbol_state = SymbolState{};
  shield_state = ShieldState{};
}

}  // namespace

void register_device_layer();

void register_draw_subsystem() {
  register_device_layer();
  register_step(Phase::Defaults, 20, line_defaults);
  register_step(Phase::Defaults, 40, colour_defaults);
  register_step(Phase::Defaults, 60, pen_defaults);
  register_step(Phase::Defaults, 100, fill_defaults);
  register_step(Phase::Defaults, 130, symbol_defaults);
  register_step(Phase::Defaults, 140, shield_defaults);
  register_step(Phase::Defaults, 180, line_look_defaults);
  register_step(Phase::Fresh, 0, fresh_draw_state);
  register_reset("CLPB", restore_clipping);
  register_reset("CLPW", restore_clipping);
  register_reset("COLO", restore_colour);
  register_reset("SETC", restore_colour);
  register_reset("NOAR", restore_outline);
  register_reset("SHDP", restore_pattern);
  register_reset("SHIE", restore_shield_switches);
  register_reset("SHLS", restore_surface_shielding);
}

}  // namespace veltra
