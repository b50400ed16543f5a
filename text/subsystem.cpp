// The text subsystem's state, its part of the default step and the reset
// groups it restores.
#include "kernel/subsystem.h"
#include "text/text.h"
#include "text/text_state.h"

namespace veltra {

const ContextSlot<TextState> text_state_slot;

void text_defaults();
void alphabet_defaults();

namespace {

// Every run starts with the first hardware-font mode, before the device
// is opened.
void begin_text_run() { text_state().font_mode = 1; }

void fresh_text_state() { text_state() = TextState{}; }

}  // namespace

void register_text_subsystem() {
  register_step(Phase::BeginRun, kOrderTextRun, begin_text_run);
  register_step(Phase::Defaults, kOrderText, text_defaults);
  register_step(Phase::Defaults, kOrderAlphabet, alphabet_defaults);
  register_step(Phase::Fresh, kOrderFresh, fresh_text_state);
  register_reset("ANGL", restore_angle);
  register_reset("CHAA", restore_char_slant);
  register_reset("CHAS", restore_char_spacing);
  register_reset("CHAW", restore_char_width);
  register_reset("FIXS", restore_fixed_width);
  register_reset("HEIG", restore_height);
  register_reset("MIXA", restore_exponent_mode);
  register_reset("SMXA", restore_mixed_alphabet);
}

}  // namespace veltra
