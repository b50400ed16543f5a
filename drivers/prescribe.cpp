// Prescribe pages for laser printers (code 301). Only the trailer is
// written so far.
#include "drivers/driver.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

class PrescribeDriver final : public Driver {
 public:
  bool close() override {
    put_chars("RES;EXIT;", 9);
    return g.device.out != nullptr;
  }
};

}  // namespace

std::unique_ptr<Driver> make_prescribe_driver() { return std::make_unique<PrescribeDriver>(); }

}  // namespace veltra
