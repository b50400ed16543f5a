// State of the text subsystem: character size and angle, fonts,
// hardware fonts.
#pragma once

#include <string>

namespace veltra {

struct TextState {
  int height = 36;
  float angle = 0;
  int font_mode = 1;
  bool hardware_font = false;
  int ps_font_index = 0;
  std::string ps_font_name;
};

}  // namespace veltra
