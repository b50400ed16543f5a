// Terminal devices (TEKT, VT34, LN03): their output file is created,
// closed and kept, and nothing is drawn into it.
#include "drivers/driver.h"

namespace veltra {

namespace {

class TerminalDriver final : public RecordDriver {
 public:
  // The empty file stays where it was made, but the protocol names no
  // file, as for the other devices of a terminal's codes.
  Outcome close() override {
    const Outcome outcome = RecordDriver::close();
    return outcome == Outcome::Written ? Outcome::Kept : outcome;
  }
};

}  // namespace

std::unique_ptr<Driver> make_terminal_driver(const DeviceRow&) {
  return std::make_unique<TerminalDriver>();
}

}  // namespace veltra
