// The names of the 35 standard PostScript fonts, in the order of their
// font numbers, used by the PostScript and PDF devices.
#pragma once

namespace veltra {

constexpr int kStandardFontCount = 35;

// The name of font index (0..34); font 0 for any other index.
const char* standard_font_name(int index);

// The Latin-1 code (also WinAnsi) of a character code of the library's
// texts: its accented letters 127 to 177 are mapped, others stay.
int latin1_of(int code);

}  // namespace veltra
