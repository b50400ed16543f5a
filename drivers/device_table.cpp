// The device table, and metafl, which chooses a row of it by keyword.
#include "drivers/device_table.h"

#include <algorithm>

#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

// Each device family's file defines its driver factory and its scale.
std::unique_ptr<Driver> make_screen_driver(const DeviceRow&);
std::unique_ptr<Driver> make_terminal_driver(const DeviceRow&);
std::unique_ptr<Driver> make_gksvel_driver(const DeviceRow&);
std::unique_ptr<Driver> make_cgm_driver(const DeviceRow&);
std::unique_ptr<Driver> make_wmf_driver(const DeviceRow&);
std::unique_ptr<Driver> make_prescribe_driver(const DeviceRow&);
std::unique_ptr<Driver> make_hpgl_driver(const DeviceRow&);
std::unique_ptr<Driver> make_postscript_driver(const DeviceRow&);
std::unique_ptr<Driver> make_pdf_driver(const DeviceRow&);
std::unique_ptr<Driver> make_raster_driver(const DeviceRow&);
std::unique_ptr<Driver> make_java_driver(const DeviceRow&);
std::unique_ptr<Driver> make_svg_driver(const DeviceRow&);
float window_scale(const DeviceRow&, const ScaleInput&);
float gksvel_scale(const DeviceRow&, const ScaleInput&);
float cgm_scale(const DeviceRow&, const ScaleInput&);
float wmf_scale(const DeviceRow&, const ScaleInput&);
float prescribe_scale(const DeviceRow&, const ScaleInput&);
float hpgl_scale(const DeviceRow&, const ScaleInput&);
float postscript_scale(const DeviceRow&, const ScaleInput&);
float pdf_scale(const DeviceRow&, const ScaleInput&);
float raster_scale(const DeviceRow&, const ScaleInput&);
float applet_scale(const DeviceRow&, const ScaleInput&);
float svg_scale(const DeviceRow&, const ScaleInput&);
ImageResult write_tiff_at_end(RasterSurface&, const Palette&, std::string&, size_t);
ImageResult write_own_image_at_end(RasterSurface&, const Palette&, std::string&, size_t);
ImageResult write_png_at_end(RasterSurface&, const Palette&, std::string&, size_t);
ImageResult write_ppm_at_end(RasterSurface&, const Palette&, std::string&, size_t);
extern const float kPdfTextScale;

namespace {

using M = Mapping;
using F = FileKind;
using R = FillRule;

// Colour-plot cells overlap on every device but the screens, and the
// bands of a colour bar share no row on those of them that are not
// PostScript, PDF or the Windows metafile: here both.
constexpr unsigned kGaplessColourPlots = kOverlappingCells | kSeparateBands;

// A screen draws into the raster devices' bitmap, and fills as they do.
constexpr unsigned kScreenCaps = kWindow | kWindowFonts | kReversible | kImageAccess |
                                 kNativeRectFill | kRectFillInOrder | kNativeTriangles | kZBuffer;
constexpr unsigned kTerminalCaps = kImageAccess | kGaplessColourPlots;
// Only kOverlappingCells is named here, not kGaplessColourPlots, because colour bar bands do share
// a row on PostScript; adding the combined constant would also turn on kSeparateBands. The POST
// and PSCL rows add their own colour bits to this set.
constexpr unsigned kPostScriptCaps = kNativeRectFill | kRectFillToCorner | kNativePolygonFill |
                                     kNativeTriangles | kPostScriptFonts | kTextAnchoredMiddle |
                                     kOverlappingCells | kGreyEmblemExtremes;
constexpr unsigned kRasterCaps = kNativeRectFill | kRectFillInOrder | kNativeTriangles |
                                 kReversible | kImageAccess | kZBuffer | kGaplessColourPlots;

// The row macros fill the fields of DeviceRow by position, so a change to the order of its members
// must be repeated in each macro and in the rows written out in full. The 0 near the end stands
// where the PDF and SVG rows give 1.857143f.
#define SCREEN(keyword, code) \
  {keyword, code, "", F::None, Family::Screen, M::DownRounded, M::DownRounded, R::EvenOdd, \
   window_scale, kScreenCaps, make_screen_driver, 0}
#define TERMINAL(keyword, code, extension) \
  {keyword, code, extension, F::TextRecords, Family::Terminal, M::DownRounded, M::DownRounded, \
   R::EvenOdd, window_scale, kTerminalCaps, make_terminal_driver, 0}
// The portrait argument is the first of the two mappings. It differs between the plain HPGL row
// and the sized ones, while the second is M::UpRounded for all of them.
#define HPGL(keyword, code, portrait) \
  {keyword, code, "hpg", F::TextRecords, Family::Hpgl, portrait, M::UpRounded, R::EvenOdd, \
   hpgl_scale, kGaplessColourPlots, make_hpgl_driver, 0}
// Only raster rows name a writer, as the last field. VIRT passes nullptr along with F::None, so a
// null writer has to be expected wherever this field is read.
#define RASTER(keyword, code, extension, file, writer) \
  {keyword, code, extension, file, Family::Raster, M::DownRounded, M::DownRounded, R::EvenOdd, \
   raster_scale, kRasterCaps, make_raster_driver, 0, writer}

// In the order of metafl's keyword list.
const DeviceRow kDevices[] = {
    {"GKSL", 201, "met", F::TextRecords, Family::LineMetafile, M::UpExact, M::UpExact, R::EvenOdd,
     gksvel_scale, kGaplessColourPlots, make_gksvel_driver, 0},
    {"CGM ", 211, "cgm", F::BinaryRecords, Family::Cgm, M::UpRounded, M::UpRounded, R::EvenOdd,
     cgm_scale, kPaperColours | kWhiteIsIndexZero | kGaplessColourPlots, make_cgm_driver, 0},
    {"KYOC", 301, "kyo", F::TextRecords, Family::Prescribe, M::DownRounded, M::DownRounded,
     R::EvenOdd, prescribe_scale, kNativeRectFill | kSmallColourTableOnly | kGaplessColourPlots,
     make_prescribe_driver, 0},
    HPGL("HPGL", 401, M::UpRounded),
    HPGL("HPA4", 402, M::HpglTurned),
    HPGL("HPA3", 403, M::HpglTurned),
    HPGL("HPA2", 404, M::HpglTurned),
    HPGL("HPA1", 405, M::HpglTurned),
    SCREEN("CONS", 80),
    TERMINAL("TEKT", 151, "tek"),
    TERMINAL("VT34", 103, ""),
    TERMINAL("LN03", 161, "ln3"),
    {"POST", 501, "psc", F::TextRecords, Family::PostScript, M::UpRounded, M::TurnedRounded,
     R::EvenOdd, postscript_scale, kPostScriptCaps | kPaperColours | kWhiteIsIndexZero | kMonochrome,
     make_postscript_driver, 0},
    {"PSCL", 502, "psc", F::TextRecords, Family::PostScript, M::UpRounded, M::TurnedRounded,
     R::EvenOdd, postscript_scale, kPostScriptCaps | kReversible, make_postscript_driver, 0},
    SCREEN("XWIN", 75),
    SCREEN("XWI1", 75),
    SCREEN("XWI2", 76),
    SCREEN("XWI3", 77),
    SCREEN("XWI4", 78),
    SCREEN("XWI5", 79),
    SCREEN("XWND", 80),
    RASTER("TIFF", 601, "tif", F::ImageAtEnd, write_tiff_at_end),
    RASTER("IMAG", 602, "img", F::ImageAtEnd, write_own_image_at_end),
    RASTER("VIRT", 603, "", F::None, nullptr),
    RASTER("PNG ", 604, "png", F::ImageAtEnd, write_png_at_end),
    {"JAVA", 701, "java", F::TextRecords, Family::Applet, M::DownRounded, M::DownRounded,
     R::EvenOdd, applet_scale,
     kNativeRectFill | kRectFillInOrder | kPaperColours | kWhiteIsIndexZero | kReversible |
         kGaplessColourPlots,
     make_java_driver, 0},
    {"WMF ", 221, "wmf", F::BinaryFile, Family::WindowsMetafile, M::DownRounded, M::DownRounded,
     R::EvenOdd, wmf_scale,
     kNativeRectFill | kRectFillInOrder | kPaperColours | kWhiteIsIndexZero | kWindowFonts |
         kFineHatching | kOverlappingCells,
     make_wmf_driver, 0},
    RASTER("PPM ", 605, "ppm", F::ImageAtEnd, write_ppm_at_end),
    {"PDF ", 511, "pdf", F::BinaryFile, Family::Pdf, M::UpExact, M::TurnedExact, R::NonZero,
     pdf_scale,
     kNativeRectFill | kNativePolygonFill | kNativeTriangles | kPostScriptFonts | kReversible |
         kWhiteBackgroundByDefault | kOverlappingCells,
     make_pdf_driver, 1.857143f},
    // Plot coordinates themselves, with the PDF page's size, fonts and text sizes.
    {"SVG ", 801, "svg", F::BinaryFile, Family::Svg, M::DownExact, M::DownExact, R::NonZero,
     svg_scale,
     kNativeRectFill | kNativePolygonFill | kNativeTriangles | kPostScriptFonts | kReversible |
         kWhiteBackgroundByDefault | kGaplessColourPlots,
     make_svg_driver, 1.857143f},
};

#undef SCREEN
#undef TERMINAL
#undef HPGL
#undef RASTER

// Counted from the table, as the keyword list is built from it, so a new row needs no second edit
// to keep the two in step.
constexpr int kDeviceCount = int(std::size(kDevices));
// The window of the keywords MET1 to MET9.
constexpr int kMetWindowCode = 80;

// metafl's keyword list, "GKSL+CGM +...", made from the table.
const std::string& keyword_list() {
  // Built once, at the first call, and kept for the life of the process, so pointers taken from it
  // with c_str() stay valid. Keywords go in with their padding and in table order, giving
  // "GKSL+CGM +KYOC+...", so the nth keyword of the list belongs to kDevices[n - 1].
  static const std::string list = [] {
    std::string joined;
    for (const DeviceRow& row : kDevices) {
      if (!joined.empty()) joined += '+';
      joined += row.keyword;
    }
    return joined;
  }();
  return list;
}

// The screen keywords MET1 to MET9 by character order, else the table;
// an unknown keyword is warned about with the text as given.
const DeviceRow* row_of_keyword(const char* raw) {
  const std::string key = upcased_key(raw);
  // The length test is needed because strings compare character by character: "MET10" also sorts
  // between "MET1" and "MET9". At four characters, "MET0" falls below the range and "META" above
  // it. Code 80 is shared by CONS and XWND, and the lookup returns CONS, the earlier row.
  if (key.size() == 4 && key >= "MET1" && key <= "MET9") return &device_by_code(kMetWindowCode);
  const int index = keyword_index(keyword_list().c_str(), kDeviceCount, raw);
  // The index counts from 1 and 0 means no match, so "CGM ", second in the list, gives 2 and
  // selects kDevices[1].
  return index ? &kDevices[index - 1] : nullptr;
}

}  // namespace

// The default is whichever row stands first, now GKSL; putting another row ahead of it changes the
// fallback of device_by_code too.
const DeviceRow& default_device() { return kDevices[0]; }

// The key must already have been through upcased_key, as the row's keyword is here, or equal names
// may not match. MET1 to MET9 have no row and give nullptr; only row_of_keyword knows them.
const DeviceRow* device_by_keyword(const std::string& key) {
  for (const DeviceRow& row : kDevices)
    if (upcased_key(row.keyword) == key) return &row;
  return nullptr;
}

// Codes are not unique: 75 belongs to both XWIN and XWI1, and the earlier row, XWIN, is returned.
// An unknown code yields the default device, so the reference is valid for any argument.
const DeviceRow& device_by_code(int code) {
  for (const DeviceRow& row : kDevices)
    if (row.code == code) return row;
  return default_device();
}

// Finds the scale at which the page fits an area of w by h units, keeping both sides within w - 1
// and h - 1. The tighter side decides: a 2970 by 2100 page in 853 by 603 gives min(852/2970,
// 602/2100), about 0.2867.
float fit_area(const ScaleInput& in, float w, float h) {
  const float W = float(in.page_width), H = float(in.page_height);
  const float fitted = std::min((w - 1) / W, (h - 1) / H);
  const bool landscape = H < W;
  // This limit does not depend on the page size, so a small page is not blown up to fill the area:
  // 1000 by 1000 in 1001 by 1001 could fit at 1.0, but with scale_factor 1 it gets 1000/2969,
  // about 0.337. A square page counts as portrait and uses h.
  const float cap = in.scale_factor * ((landscape ? w : h) - 1) / 2969.0f;
  // Taking the smaller value lets scale_factor shrink the plot freely, but enlarge it no further
  // than the area allows.
  return std::min(fitted, cap);
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void metafl(const char* keyword) {
  if (check_level(0, 0, "metafl")) return;
  // Both resets come before the keyword is looked up, so they already hold for a warning about an
  // unknown keyword, and they remain even when no device is chosen.
  g().kernel.error_output_mode = kWarningsConsole;
  g().kernel.warning_stream = nullptr;
  const std::string key = upcased_key(keyword ? keyword : "");
  const DeviceRow* row = row_of_keyword(keyword ? keyword : "");
  // An unknown keyword leaves the device chosen earlier, and metafl_called, as they were.
  if (!row) return;
  g().device.code = row->code;
  // The caller's key is stored, not the row's keyword: after "met3" the code is 80, the same as
  // for CONS, but the keyword stays "MET3" for getmfl to report.
  g().device.keyword = key;
  g().device.metafl_called = true;
}

// The result of the level check is not used, so the keyword is returned at any level. The pointer
// refers to the string held in the device state, so a caller should copy the text before calling
// metafl again.
const char* getmfl(void) {
  check_level(1, 3, "getmfl");
  return g().device.keyword.c_str();
}

}  // extern "C"
