// Chooses the driver of a device code by the code ranges of the device
// table.
#include "drivers/driver.h"

namespace veltra {

std::unique_ptr<Driver> make_screen_driver(int code);
std::unique_ptr<Driver> make_gksvel_driver();
std::unique_ptr<Driver> make_cgm_driver();
std::unique_ptr<Driver> make_wmf_driver();
std::unique_ptr<Driver> make_prescribe_driver();
std::unique_ptr<Driver> make_hpgl_driver(int code);
std::unique_ptr<Driver> make_postscript_driver();
std::unique_ptr<Driver> make_pdf_driver();
std::unique_ptr<Driver> make_raster_driver(int code);
std::unique_ptr<Driver> make_java_driver();

// The first match wins, so each range's lower bound is whatever the tests above it let through,
// and a single code must be tested before the range that contains it: 511 gives the PDF driver,
// while 512 falls through to PostScript.
std::unique_ptr<Driver> make_driver(int code) {
  // There is no lower bound, so zero and negative codes come here too.
  if (code <= 100) return make_screen_driver(code);
  if (code <= 200) return std::make_unique<Driver>();  // terminals: nothing is drawn
  if (code == 211) return make_cgm_driver();
  if (code == 221) return make_wmf_driver();
  if (code <= 300) return make_gksvel_driver();
  if (code <= 400) return make_prescribe_driver();
  if (code <= 500) return make_hpgl_driver(code);
  if (code == 511) return make_pdf_driver();
  if (code <= 600) return make_postscript_driver();
  if (code <= 700) return make_raster_driver(code);
  if (code == 701) return make_java_driver();
  // Codes from 702 up get the plain base driver, as the terminals do, not a null pointer.
  return std::make_unique<Driver>();
}

}  // namespace veltra
