// HPGL plot files (codes 401 to 405). Only the trailer is written so far.
#include "drivers/driver.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

class HpglDriver final : public Driver {
 public:
  bool close() override {
    put_chars("PU0,0;", 6);
    return g.device.out != nullptr;
  }
};

}  // namespace

std::unique_ptr<Driver> make_hpgl_driver(int) { return std::make_unique<HpglDriver>(); }

}  // namespace veltra
