#include "data/standard_fonts.h"

namespace veltra {

namespace {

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

}  // namespace

const char* standard_font_name(int index) {
  return index >= 0 && index < kStandardFontCount ? kStandardFonts[index] : kStandardFonts[0];
}

}  // namespace veltra
