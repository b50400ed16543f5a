// State of contour lines kept between calls: the user label, the colours
// of shaded-contour levels and the pen protocol of the point sink.
#pragma once

#include "kernel/context.h"

namespace veltra {

constexpr int kContourLabelChars = 20;
constexpr int kContourColours = 256;

// How the next traced point relates to the line under way.
enum ContourPen { kContourContinue = 2, kContourStart = 3, kContourFinish = 4 };

struct ContourState {
  char label_text[kContourLabelChars + 1] = "";
  int colours[kContourColours] = {};
  int colour_count = 0;
  int pen = kContourStart;
};

extern const ContextSlot<ContourState> contour_state_slot;
inline ContourState& contour_state() { return contour_state_slot.get(); }

}  // namespace veltra
