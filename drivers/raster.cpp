// raster images (codes 601 to 605) : not written yet; the device draws nothing and writes no file.
#include "drivers/driver.h"

namespace veltra {

std::unique_ptr<Driver> make_raster_driver(int) { return std::make_unique<Driver>(); }

}  // namespace veltra
