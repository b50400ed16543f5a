// PDF (code 511) : not written yet; the device draws nothing and writes no file.
#include "drivers/driver.h"

namespace veltra {

std::unique_ptr<Driver> make_pdf_driver() { return std::make_unique<Driver>(); }

}  // namespace veltra
