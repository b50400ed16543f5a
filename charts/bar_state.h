// State of bar graphs and pie charts: grouping of bars, the pattern cycle
// that bars and pie sectors share, and the attributes of pie sectors.
#pragma once

#include "kernel/context.h"

namespace veltra {

constexpr int kPatternCycleLength = 30;
constexpr int kMaxBarGroup = 30;

struct BarState {
  int group_size = 1;  // bars side by side in one group
  // The gap and the position in the group belong to the process: velini
  // leaves them alone.
  float group_gap = 0;     // > 0 fraction of a bar width, <= 0 plot units
  int group_position = 0;  // bars calls of the current group so far
  int calls = 0;           // bars calls in the current axis system
  // Shading pattern codes of the calls and sectors 1..30: the patterns
  // 0..17 in turn.
  int pattern_cycle[kPatternCycleLength] = {0,  1,  2,  3,  4,  5, 6, 7, 8, 9,
                                            10, 11, 12, 13, 14, 15, 16, 17, 0, 1,
                                            2,  3,  4,  5,  6,  7, 8, 9, 10, 11};
};

// Bits of the pie sector attribute mode (chnpie: NONE, COLO, PATT, BOTH).
constexpr int kPieColours = 1, kPiePatterns = 2;

struct PieState {
  int attribute_mode = kPiePatterns;
};

void bar_defaults();
void pie_defaults();

// Restores for reset: "BARG" the bars per group, "PATC" the pattern
// cycle, "CHNP" the sector attribute mode.
void restore_bar_groups();
void restore_pattern_cycle();
void restore_pie_attributes();

extern const ContextSlot<BarState> bar_state_slot;
inline BarState& bar_state() { return bar_state_slot.get(); }
extern const ContextSlot<PieState> pie_state_slot;
inline PieState& pie_state() { return pie_state_slot.get(); }

}  // namespace veltra
