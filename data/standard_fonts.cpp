/*
 * Two bounds-checked table lookups, one from a font number to its PostScript name and one from a
 * text's character code to Latin-1. The tables are constant and private to the file, so callers
 * reach them through the two functions and no call order matters.
 */
#include "data/standard_fonts.h"

namespace veltra {

namespace {

// The position is the font number, from 0 for Times-Roman to 34 for Symbol, so reordering rows
// would change the font behind a number.
const char* const kStandardFonts[kStandardFontCount] = {
    "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
    "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Helvetica-Narrow", "Helvetica-Narrow-Bold", "Helvetica-Narrow-Oblique",
    "Helvetica-Narrow-BoldOblique", "NewCenturySchlbk-Roman", "NewCenturySchlbk-Italic",
    "NewCenturySchlbk-Bold", "NewCenturySchlbk-BoldItalic", "ZapfChancery-MediumItalic",
    "ZapfDingbats", "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique",
    "AvantGarde-Book", "AvantGarde-Demi", "AvantGarde-BookOblique", "AvantGarde-DemiOblique",
    "Bookman-Light", "Bookman-LightItalic", "Bookman-Demi", "Bookman-DemiItalic",
    "Palatino-Roman", "Palatino-Italic", "Palatino-Bold", "Palatino-BoldItalic", "Symbol"};

// The library's accented letters, codes 127 to 177, in Latin-1.
const unsigned char kAccentedLetters[51] = {
    196, 214, 220, 228, 246, 252, 223, 197, 216, 198, 229, 248, 230, 209, 241, 199, 231,
    203, 207, 235, 239, 193, 201, 205, 211, 218, 225, 233, 237, 243, 250, 192, 200, 204,
    210, 217, 224, 232, 236, 242, 249, 194, 202, 206, 212, 219, 226, 234, 238, 244, 251};

}  // namespace

// Code 127 takes entry 0 and gives 196; code 177 takes entry 50, the last, and gives 251.
int latin1_of(int code) { return code >= 127 && code <= 177 ? kAccentedLetters[code - 127] : code; }

// The result is never null: index 35 or -1 gives Times-Roman.
const char* standard_font_name(int index) {
  return index >= 0 && index < kStandardFontCount ? kStandardFonts[index] : kStandardFonts[0];
}

}  // namespace veltra
