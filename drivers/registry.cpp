// Chooses the driver of a device code by the code ranges of the device
// table. Devices without a driver of their own draw nothing.
#include "drivers/driver.h"

namespace veltra {

std::unique_ptr<Driver> make_screen_driver(int code);
std::unique_ptr<Driver> make_postscript_driver();
std::unique_ptr<Driver> make_gksvel_driver();
std::unique_ptr<Driver> make_prescribe_driver();
std::unique_ptr<Driver> make_hpgl_driver();
std::unique_ptr<Driver> make_java_driver();

std::unique_ptr<Driver> make_driver(int code) {
  if (code <= 100) return make_screen_driver(code);
  if (code <= 200) return std::make_unique<Driver>();  // terminals: nothing drawn
  if (code == 201) return make_gksvel_driver();
  if (code <= 300) return std::make_unique<Driver>();  // CGM, Windows metafile
  if (code <= 400) return make_prescribe_driver();
  if (code <= 500) return make_hpgl_driver();
  if (code == 511) return std::make_unique<Driver>();  // PDF
  if (code <= 600) return make_postscript_driver();
  if (code <= 700) return std::make_unique<Driver>();  // raster images
  if (code == 701) return make_java_driver();
  return std::make_unique<Driver>();
}

}  // namespace veltra
