// GKSVEL line metafile (code 201): fixed-width numeric fields, eight to
// a line. Only the end-of-picture code is written so far.
#include "drivers/driver.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

class GksvelDriver final : public Driver {
 public:
  bool close() override {
    put_chars(" 9.0000000", 10);
    return g.device.out != nullptr;
  }
};

}  // namespace

std::unique_ptr<Driver> make_gksvel_driver() { return std::make_unique<GksvelDriver>(); }

}  // namespace veltra
