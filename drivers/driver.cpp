// What every driver shares: the default polyline and the record drivers'
// output file.
#include "drivers/driver.h"

namespace veltra {

Driver::~Driver() = default;

void Driver::polyline(const float* x, const float* y, int n) {
  vector(x[0], y[0], MOVE);
  polyline_continued(x + 1, y + 1, n - 1);
}

void Driver::polyline_continued(const float* x, const float* y, int n) {
  for (int i = 0; i < n; ++i) vector(x[i], y[i], DRAW);
}

void RecordDriver::open(DriverContext& ctx) {
  Driver::open(ctx);
  records_ = ctx.records ? std::move(ctx.records) : std::make_unique<RecordFile>();
}

// A file that could not be opened was reported then; one whose writes or
// close failed is reported by the device layer.
Outcome RecordDriver::close() {
  if (!records_ || !records_->is_open()) return Outcome::NotWritten;
  return records_->close() ? Outcome::Written : Outcome::FileFailed;
}

}  // namespace veltra
