// The screen mode of the device layer: whether a run draws in reversed
// colours (a white background) and whether a window's mode changed since
// the first run of the context.
#pragma once

#include "kernel/context.h"

namespace veltra {

constexpr int kAutomaticScreenMode = 4;  // the device row's choice
constexpr int kReversedScreenMode = 2;   // reversed colours: a white background

struct ScreenModeState {
  int requested = kAutomaticScreenMode;
  int resolved = 0;       // of the current run
  int first = -1;         // of the first run of the context
  bool changed = false;   // a later run's mode differed from the first run's
  // This run's window keeps its background when the mode changed: a
  // subsystem whose drawing owns the background said so.
  bool background_kept = false;
};

extern const ContextSlot<ScreenModeState> screen_mode_slot;
inline ScreenModeState& screen_mode_state() { return screen_mode_slot.get(); }
inline int resolved_screen_mode() { return screen_mode_state().resolved; }

// Keeps the window of the current run from being erased for a change of
// the screen mode; a step of the Started phase before the device layer's.
inline void keep_window_background() { screen_mode_state().background_kept = true; }

}  // namespace veltra
