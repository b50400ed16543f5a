// Terminal devices (TEKT, VT34, LN03): their output file is created and
// closed, and nothing is drawn into it.
#include "drivers/driver.h"

namespace veltra {

namespace {

class TerminalDriver final : public RecordDriver {
 public:
  // The empty file does not count as a written plot.
  Outcome close() override {
    const Outcome outcome = RecordDriver::close();
    return outcome == Outcome::Written ? Outcome::NotWritten : outcome;
  }
};

}  // namespace

std::unique_ptr<Driver> make_terminal_driver(const DeviceRow&) {
  return std::make_unique<TerminalDriver>();
}

}  // namespace veltra
