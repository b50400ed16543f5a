// The names of the 35 standard PostScript fonts, in the order of their
// font numbers, used by the PostScript and PDF devices.
#pragma once

namespace veltra {

constexpr int kStandardFontCount = 35;

// The name of font index (0..34); font 0 for any other index.
const char* standard_font_name(int index);

}  // namespace veltra
